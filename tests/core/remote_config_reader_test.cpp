// The manager pattern: online members override and are cached; offline the cache applies.
#include "core/remote_config_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace {

// Stands for a manager's settings: the initial values are the defaults that apply when neither the
// document nor the cache has a usable one.
struct Fields {
  bool flag = true;
  int count = 3;
  float speed = 1.5f;
  std::string label = "built-in";
  nlohmann::json nested = nlohmann::json::array();

  void Apply(bool online, const std::string& doc) {
    // "Demo" prefixes every cache key, so the member "flag" is stored as "Demo_flag".
    RemoteConfigReader r("Demo", online, doc);
    r.Bool("flag", flag).Int("count", count).Float("speed", speed).String("label", label).Json("nested", nested);
    r.Save();
  }
};

TEST(RemoteConfigReader, OnlinePresentMembersOverrideAndEveryFieldIsCached) {
  engine::Engine e;
  Fields f;
  f.Apply(true, R"({"flag":false,"count":7,"nested":[1,2]})");
  EXPECT_FALSE(f.flag);
  EXPECT_EQ(f.count, 7);
  EXPECT_FLOAT_EQ(f.speed, 1.5f);  // absent: kept
  // A cached false is -1 and a cached true is 1, so 0 stands for neither.
  EXPECT_EQ(e.settings().GetInt("Demo_flag"), -1);
  EXPECT_EQ(e.settings().GetInt("Demo_count"), 7);
  EXPECT_FLOAT_EQ(e.settings().GetFloat("Demo_speed"), 1.5f);
  // The label is absent from the document, yet its default is cached too.
  EXPECT_EQ(e.settings().GetString("Demo_label"), "built-in");
  EXPECT_EQ(e.settings().GetString("Demo_nested"), "[1,2]");
}

TEST(RemoteConfigReader, OfflineReadsTheCacheAndACachedMinusOneTurnsATrueDefaultOff) {
  engine::Engine e;
  e.settings().SetInt("Demo_flag", -1);
  e.settings().SetInt("Demo_count", 9);
  e.settings().SetString("Demo_nested", R"({"a":1})");
  // Only three keys were cached, so label has nothing to read and keeps its built-in text.
  Fields f;
  f.Apply(false, R"({"flag":true,"count":1})");  // the document is ignored offline
  EXPECT_FALSE(f.flag);
  EXPECT_EQ(f.count, 9);
  EXPECT_EQ(f.label, "built-in");
  EXPECT_EQ(f.nested, nlohmann::json::parse(R"({"a":1})"));
}

TEST(RemoteConfigReader, BadDocumentsAndWrongTypesKeepTheDefaults) {
  engine::Engine e;
  // The last document is valid JSON with wrong types. Nothing is converted: the text "7" does not
  // become 7, and null does not become 0.
  for (const char* doc : {"", "not json", "[1,2]", R"({"flag":"yes","count":"7","speed":null})"}) {
    Fields f;
    f.Apply(true, doc);
    EXPECT_TRUE(f.flag) << doc;
    EXPECT_EQ(f.count, 3) << doc;
    EXPECT_FLOAT_EQ(f.speed, 1.5f) << doc;
    EXPECT_EQ(e.settings().GetInt("Demo_flag"), 1) << doc;  // the defaults are cached
  }
}

TEST(RemoteConfigReader, NumbersBeyondTheirTypeAreRefusedAndTheCacheStaysReadable) {
  engine::Engine e;
  // 5000000000 is above the int limit of 2147483647, and 1e39 is above the float limit of about
  // 3.4e38. 1e300 fits a double, but the cache holds floats, so it is refused as well.
  for (const char* doc : {R"({"count":5000000000,"speed":1e39,"big":1e300})", R"({"count":-5000000000,"speed":-1e39})"}) {
    Fields f;
    double big = 2.5;
    RemoteConfigReader r("Demo", true, doc);
    // Save is not called here; the cached values can be read back from the settings without it.
    r.Int("count", f.count).Float("speed", f.speed).Double("big", big);
    EXPECT_EQ(f.count, 3) << doc;
    EXPECT_FLOAT_EQ(f.speed, 1.5f) << doc;
    EXPECT_EQ(big, 2.5) << doc;
    EXPECT_FLOAT_EQ(e.settings().GetFloat("Demo_speed"), 1.5f) << doc;
    EXPECT_FLOAT_EQ(e.settings().GetFloat("Demo_big"), 2.5f) << doc;
  }
  // A bounded member: within its range it applies, beyond it (or below) it is refused.
  const auto doc = nlohmann::json::parse(R"({"ok":90,"far":1e7,"neg":-1,"huge":1e39})");
  // The bounds are 0 and MaxDurationMinutes. 90 lies between them and is returned, while 1e7 is
  // above, -1 is below, 1e39 does not fit a float, and a missing key also gives no value.
  EXPECT_EQ(RemoteConfigReader::NumberAsFloat(doc, "ok", 0, RemoteConfigReader::MaxDurationMinutes, "t"), 90.0f);
  for (const char* key : {"far", "neg", "huge", "absent"})
    EXPECT_FALSE(RemoteConfigReader::NumberAsFloat(doc, key, 0, RemoteConfigReader::MaxDurationMinutes, "t")) << key;
}

}  // namespace
