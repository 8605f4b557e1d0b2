#include <gtest/gtest.h>
#include "engine/engine.h"
TEST(EngineSmoke, Boots) { engine::Engine e; e.RunFrames(3); EXPECT_EQ(e.time().frameCount, 3); }
