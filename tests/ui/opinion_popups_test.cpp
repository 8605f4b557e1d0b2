// The rating prompt through the hub and the feedback popup behind it: no prompt over another
// popup (and no opening used up then), fewer stars lead to the feedback, a long one reaches the
// mail outbox once however often send is pressed, a short one only reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "services/feedback_outbox.h"
#include "services/game_review_manager.h"
#include "ui/feedback_popup_menu.h"
#include "ui/menu_manager.h"
#include "ui/popup_menu.h"
#include "ui/rating_popup_menu.h"
#include "ui/survey_popup_menu.h"

namespace {

// Uses a data directory on disk, because mailed feedback is counted by loading the outbox. The
// process id in its name keeps test processes running side by side apart.
struct OpinionPopupsTest : ::testing::Test {
  std::string dir = (std::filesystem::temp_directory_path() / ("cavolta-opinion-" + std::to_string(::getpid()))).string();
  // Held by pointer so that it can be built after the directory exists and released before the
  // directory is deleted.
  std::unique_ptr<engine::Engine> engine;
  GameState state;
  MenuManager* hub = nullptr;
  engine::GameObject* layer = nullptr;

  void SetUp() override {
    // Clears what an earlier run with the same process id may have left; stale mails would upset
    // the outbox counts.
    std::filesystem::remove_all(dir);
    engine::files::EnsureDirectory(dir);
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{.dataDir = dir});
    state.Init("1.0.0");
    auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->GameState = &state;
    gm->SetEnabled(false);
    engine::GameObject::Create("GameReviewManager")->AddComponent<GameReviewManager>()->RemoteConfigUpdate(false);
    engine::GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
    RatingPopupMenu::RegisterTemplate(*engine);
    FeedbackPopupMenu::RegisterTemplate(*engine);
    engine->resources().RegisterTemplate("Prefabs/Popup/OtherPopup",
                                         [](engine::GameObject& root) { root.AddComponent<PopupMenu>(); });
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    hub = engine::GameObject::Create("MenuManager", canvas)->AddComponent<MenuManager>();
    layer = engine::GameObject::Create("Popups", canvas);
    hub->popupTransform = layer;
  }
  void TearDown() override {
    // The engine goes first, so nothing it writes while shutting down can land in a directory
    // already removed.
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  template <typename T>
  T* Shown() {
    // The search includes inactive objects, because a closed popup stays on the layer, and the
    // next line then turns a hidden one into null. Null therefore means either never loaded or not
    // visible.
    T* popup = layer->GetComponentInChildren<T>(true);
    return popup && popup->gameObject().activeInHierarchy() ? popup : nullptr;
  }
  FeedbackPopupMenu* OpenFeedback() {
    hub->DisplayFeedback(nullptr);
    engine->RunFor(1);
    return Shown<FeedbackPopupMenu>();
  }
};

TEST_F(OpinionPopupsTest, NoPromptOverAnotherPopupAndFewerStarsLeadToTheFeedback) {
  engine::Ref<PopupMenu> other;
  hub->LoadPopupOnce(other, "OtherPopup", &layer->transform())->MoveOnscreen(false);
  hub->DisplayRating(nullptr);
  EXPECT_EQ(Shown<RatingPopupMenu>(), nullptr);
  // A refused prompt must leave the count alone; the later one that does appear raises it to 1.
  EXPECT_EQ(state.RatingOpenCount(), 0);

  // Switching the object off directly is enough for the hub to treat the popup as closed; no close
  // event or frame is needed before asking again.
  other->gameObject().SetActive(false);
  hub->DisplayRating(nullptr);
  RatingPopupMenu* rating = Shown<RatingPopupMenu>();
  ASSERT_NE(rating, nullptr);
  EXPECT_EQ(state.RatingOpenCount(), 1);
  engine->RunFor(1);
  // Choosing fewer stars closes nothing in the test itself: the feedback popup has to appear
  // through the hub during the second that follows.
  rating->OnClickNoFiveStar();
  engine->RunFor(1);
  EXPECT_NE(Shown<FeedbackPopupMenu>(), nullptr);
  EXPECT_TRUE(state.isShowRating);  // fewer stars keep the prompts
}

TEST_F(OpinionPopupsTest, ALongFeedbackIsMailedOnceAndAShortOneOnlyReported) {
  struct Case {
    // `mails` is the outbox total after the case, not the number added by it. The short text
    // therefore goes first: 99 characters leave 0, then 100 bring it to 1. The other way round,
    // the short case would still find one mail.
    std::size_t length;
    std::size_t mails;
  } cases[] = {{99, 0}, {100, 1}};
  for (const Case& c : cases) {
    FeedbackPopupMenu* popup = OpenFeedback();
    ASSERT_NE(popup, nullptr);
    popup->inpFeedback->Type(std::string(c.length, 'x'));
    popup->OnClickSendFeedback();
    popup->OnClickSendFeedback();  // a second press while the first is on its way
    // Both presses happen before any time passes, so a send that failed to block the second press
    // would leave two mails for the long text.
    engine->RunFor(2);
    EXPECT_EQ(Shown<FeedbackPopupMenu>(), nullptr);
    EXPECT_EQ(FeedbackOutbox::Load().size(), c.mails) << c.length;
    // Sending ends the rating prompts whatever the length, so this holds after the short text as
    // well, although nothing was mailed.
    EXPECT_FALSE(state.isShowRating);
  }
  // Beyond the 16-bit plane a character counts twice.
  EXPECT_EQ(FeedbackPopupMenu::FeedbackLength("a\xF0\x9F\x98\x80\xC3\xA9"), 4u);
}

}  // namespace

namespace {

TEST(SurveyTexts, LettersAndTheReportedResult) {
  // The numbering has no zero digit: 26 one-letter names cover 0 to 25, and 26 × 26 = 676
  // two-letter names cover 26 to 701, so 702 is the first with three. A negative value gives no
  // letters.
  const std::pair<int, const char*> letters[] = {{0, "a"}, {25, "z"}, {26, "aa"}, {27, "ab"}, {701, "zz"}, {702, "aaa"}, {-1, ""}};
  for (const auto& [value, text] : letters) EXPECT_EQ(SurveyPopupMenu::IntToLetters(value), text) << value;
  // Letters sorted per question, an unanswered question kept as its number alone.
  EXPECT_EQ(SurveyPopupMenu::ResultText({{0, "b"}, {1, "ca"}, {2, ""}}, 3), "[1b]_[2ac]_[3]");
  // The question count decides how many entries appear, so even an empty set of answers lists each
  // question, numbered from 1.
  EXPECT_EQ(SurveyPopupMenu::ResultText({}, 2), "[1]_[2]");
}

TEST(SurveyTexts, BrokenQuestionsAreSkipped) {
  // Five entries go in and two come out: one lacks answers, one lacks its text and one is a bare
  // number. Each is dropped by itself without losing its neighbours.
  const auto questions = SurveyPopupMenu::ParseQuestions(R"({"questions": [
      {"surveyType": "multiple", "questionContent": "Q1", "answers": ["x", "y"]},
      {"questionContent": "no answers"}, {"answers": ["no text"]}, 7,
      {"questionContent": "Q2", "answers": ["z", 3]}]})");
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_TRUE(questions[0].IsMultiple());
  // This question names no type, and that counts as single choice.
  EXPECT_FALSE(questions[1].IsMultiple());
  // A bad answer costs only itself: the number 3 is dropped and the question stays with "z".
  EXPECT_EQ(questions[1].answers, std::vector<std::string>{"z"});
  // When the text as a whole is unusable, whether it is not JSON or has the wrong shape, the
  // result is an empty list and no exception reaches the caller.
  for (const char* broken : {"", "[1]", "{\"questions\": 5}", "not json"})
    EXPECT_TRUE(SurveyPopupMenu::ParseQuestions(broken).empty()) << broken;
}

}  // namespace
