/*
 * Checks when the rating prompt may open, how a store review ends and whether feedback mail is
 * sent or kept. The base fixture builds an engine with a frozen clock around a GameState and a
 * GameReviewManager. One derived fixture adds a review service answered by hand; the other adds
 * mail settings, and some of its tests start a real SMTP server as a Python child process. A mail
 * is put into the outbox, sent while the test runs frames, and removed once the server has
 * accepted it.
 */
#include "services/game_review_manager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "services/feedback_outbox.h"
#include "services/google_review_manager.h"
#include "services/in_app_review_manager.h"
#include "ui/menu_manager.h"
#include "ui/popup_menu.h"

// POSIX leaves the declaration of this variable to the program; it is handed to posix_spawnp so
// that the child gets the test's environment.
extern char** environ;

namespace {

// Works only while a test is running, because current_test_info() is null outside one. The name
// keeps the tests' folders apart.
std::string TestDir() {
  return ::testing::TempDir() + "/review_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

struct ReviewFixture : ::testing::Test {
  std::string dir = TestDir();
  std::unique_ptr<engine::Engine> engine;
  GameState state;
  GameReviewManager* review = nullptr;

  void SetUp() override {
    std::filesystem::remove_all(dir);
    engine::files::EnsureDirectory(dir);
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{.dataDir = dir});
    // Frozen at its present value, so the wall clock cannot move between two checks of the same
    // test.
    engine->clock().Freeze(engine->clock().UtcNowMicros());
    state.Init("1.0.0");
    // Only the entry component's state is wanted here: it is kept from starting the game.
    auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->GameState = &state;
    gm->SetEnabled(false);
    review = engine::GameObject::Create("GameReviewManager")->AddComponent<GameReviewManager>();
    review->RemoteConfigUpdate(false);
  }
  void TearDown() override {
    // The engine goes first, since the folder deleted next is its data folder.
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  // Game time as the prompt counts it, without running the start-up of the game manager.
  bool AllowedAfter(float seconds) {
    review->_timeSinceSave = seconds;
    // This is more than a question: a positive answer also raises the saved opening count, so each
    // allowed check uses up one opening.
    return review->CheckShowRating();
  }
};

TEST_F(ReviewFixture, TheGateFollowsTheWaitingListAndTheOpeningCount) {
  EXPECT_TRUE(AllowedAfter(0));  // the first prompt of a run may open at once
  review->SetReviewCountdown();
  EXPECT_FALSE(AllowedAfter(299));
  // The limit itself is enough: after the first prompt the wait is 300 s, so 299 is refused and
  // 300 accepted.
  EXPECT_TRUE(AllowedAfter(300));
  review->SetReviewCountdown();
  EXPECT_FALSE(AllowedAfter(5000));  // twice in the life of a save, answered or not
  EXPECT_EQ(state.RatingOpenCount(), 2);
}

TEST_F(ReviewFixture, TheSwitchesAndABadWaitingListKeepThePromptClosed) {
  struct Case {
    const char* what;
    std::function<void(ReviewFixture&)> set;
    float at;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"switched off", [](ReviewFixture& f) { f.review->_reviewEnable = false; }, 1000, false},
      {"answered for good", [](ReviewFixture& f) { f.state.isShowRating = false; }, 1000, false},
      {"single entry, early", [](ReviewFixture& f) { f.review->_reviewCountdown = "60"; }, 59, false},
      {"single entry, in time", [](ReviewFixture& f) { f.review->_reviewCountdown = "\"60\""; }, 60, true},
      {"not a number", [](ReviewFixture& f) { f.review->_reviewCountdown = "soon,300"; }, 1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from the same values, because the row before has changed the manager and the
    // save. Without the reset of the count, earlier openings would add up and the check below
    // would fail.
    review->_reviewEnable = true;
    review->_reviewCountdown = "0,300,900";
    review->curReviewCountdown = 0;
    state.isShowRating = true;
    state.SetRatingOpenCount(0);
    c.set(*this);
    // Reads the countdown text into the waiting list again; changing _reviewCountdown alone is not
    // enough.
    review->RemoteConfigUpdate(false);
    EXPECT_EQ(AllowedAfter(c.at), c.allowed);
    // A refusal must not cost the player one of the limited openings.
    EXPECT_EQ(state.RatingOpenCount(), c.allowed ? 1 : 0);
  }
  // A single entry never advances: the next prompt waits 60 s again.
  review->SetReviewCountdown();
  EXPECT_FALSE(AllowedAfter(59));
}

TEST_F(ReviewFixture, TheHubCountsAnOpeningOnlyWhenTheRatingPopupShows) {
  engine::GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  auto* hub = engine::GameObject::Create("MenuManager", canvas)->AddComponent<MenuManager>();
  hub->popupTransform = engine::GameObject::Create("Popups", canvas);
  int backs = 0;
  hub->DisplayRating([&] { ++backs; });  // no popup to show: nothing counted
  EXPECT_EQ(state.RatingOpenCount(), 0);
  // The callback comes even though no popup opened, so whoever asked for the rating is not left
  // waiting.
  EXPECT_EQ(backs, 1);

  // The hub finds the popup by this path. The failed attempt before must not be remembered, as the
  // same hub has to open it now.
  engine->resources().RegisterTemplate("Prefabs/Popup/ratingPopup",
                                       [](engine::GameObject& root) { root.AddComponent<PopupMenu>(); });
  hub->DisplayRatingManual(nullptr);
  EXPECT_EQ(state.RatingOpenCount(), 1);
  EXPECT_TRUE(hub->HasOpenPopup());
}

// A review service that answers when the test says.
struct HandReview : sdk::InAppReviewService {
  // Both are kept until the test calls them with a result code, 0 for success. A launch that is
  // still empty shows that the flow never reached its second step.
  std::function<void(int)> request, launch;
  void RequestReviewFlow(std::function<void(int)> done) override { request = std::move(done); }
  void LaunchReviewFlow(std::function<void(int)> done) override { launch = std::move(done); }
};

struct ReviewFlow : ReviewFixture {
  std::shared_ptr<HandReview> service = std::make_shared<HandReview>();
  void SetUp() override {
    // Must come first: it creates the engine in which the objects below live.
    ReviewFixture::SetUp();
    engine::GameObject* go = engine::GameObject::Create("InAppReviewManager");
    go->AddComponent<GoogleReviewManager>()->SetService(service);
    go->AddComponent<InAppReviewManager>();
    engine->RunFrames(1);
  }
  const std::vector<std::string>& Opened() { return engine->platform().openedUrls(); }
};

TEST_F(ReviewFlow, TheFirstReviewOnADeviceEndsWithoutTheStorePage) {
  review->ShowReview();
  engine->RunFrames(1);
  ASSERT_TRUE(service->request);
  service->request(0);
  engine->RunFrames(2);
  ASSERT_TRUE(service->launch);
  service->launch(0);
  engine->RunFrames(2);
  EXPECT_TRUE(Opened().empty());
  // This count tells a first review from a later one. It goes from 0 to 1 here and no store page
  // opens; the next test starts at 1 and gets the page.
  EXPECT_EQ(engine->settings().GetInt("google_count_rate", 0), 1);
}

TEST_F(ReviewFlow, ALaterReviewOpensTheStorePageOnceEvenWhenTheTimerAndTheFlowBothFallBack) {
  engine->settings().SetInt("google_count_rate", 1);
  review->ShowReview();
  engine->RunFrames(1);
  service->request(0);
  engine->RunFor(2.2);  // the 2 s timer falls back while the flow still runs
  ASSERT_EQ(Opened().size(), 1u);
  // The flow ends after the timer has already opened the page, and its own fallback must then do
  // nothing.
  service->launch(0);
  engine->RunFrames(2);
  EXPECT_EQ(Opened().size(), 1u);
  EXPECT_EQ(Opened()[0], "https://play.google.com/store/apps/details?id=com.harbisk.cavolta");
  // One review counts once, from 1 to 2, although both the timer and the flow came to an end.
  EXPECT_EQ(engine->settings().GetInt("google_count_rate", 0), 2);
}

TEST_F(ReviewFlow, AFailedRequestOpensTheStorePageAndIsLogged) {
  engine::LogCapture log;
  review->ShowReview();
  engine->RunFrames(1);
  service->request(7);
  engine->RunFrames(2);
  EXPECT_EQ(Opened().size(), 1u);
  EXPECT_TRUE(log.Contains("Failed RequestPlayReviewInfo. Error: 7"));
  // A failed request must end the flow; launching would need the review info that was not
  // delivered.
  EXPECT_FALSE(service->launch);
}

// The test's own SMTP server on 127.0.0.1, in Python, with a throw-away certificate.
class LocalSmtpServer {
 public:
  // Writes the script, makes the certificate, starts the server and waits for its port. When a
  // step fails port_ stays 0, which the tests assert on before they go on.
  LocalSmtpServer(const std::string& dir, const std::string& password) : dir_(dir) {
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before python3 reads it.
    std::ofstream(dir + "/smtp_server.py") << kScript;
    const std::string openssl = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
                                " -addext subjectAltName=IP:127.0.0.1 -keyout '" + dir + "/key.pem' -out '" + dir +
                                "/cert.pem' >/dev/null 2>&1";
    if (std::system(openssl.c_str()) != 0) return;
    // The order must match the unpacking of sys.argv[1:6] in the script: port file, certificate,
    // key, output file, password.
    std::vector<std::string> args = {"python3", dir + "/smtp_server.py", dir + "/port", dir + "/cert.pem",
                                     dir + "/key.pem", dir + "/received.jsonl", password};
    // The call wants writable pointers ended by a null. They point into args, which must not
    // change or go away before the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Errors come as the return value. Setting pid_ back to 0 also ends the wait below at once and
    // leaves the destructor nothing to do.
    if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
    // Waits at most 500 times 10 ms, about 5 s. The script listens before it writes the port, and
    // renames the finished file into place, so a file that exists holds the whole number.
    for (int i = 0; i < 500 && pid_ && !engine::files::Exists(dir + "/port"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (auto text = engine::files::ReadFile(dir + "/port")) port_ = std::atoi(text->c_str());
  }
  ~LocalSmtpServer() {
    // With pid 0, kill would signal the whole process group, the test program included.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Collects the child so that no zombie stays, and so that it has ended before the fixture
    // deletes the folder.
    waitpid(pid_, nullptr, 0);
  }
  int port() const { return port_; }
  std::string caFile() const { return dir_ + "/cert.pem"; }
  std::vector<nlohmann::json> Received() const {
    std::vector<nlohmann::json> out;
    // If no message was accepted the file does not exist; the stream then gives no lines and the
    // result is empty.
    std::ifstream in(dir_ + "/received.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

 private:
  // AUTH is offered and accepted only after STARTTLS, and MAIL FROM only after a login, so a
  // recorded message proves that the client did both. The script also removes the extra dot that
  // SMTP senders put before a line starting with one.
  static constexpr const char* kScript = R"PY(
# A small SMTP server for the feedback-mail tests: 127.0.0.1 only, STARTTLS, AUTH PLAIN checked
# against the expected password; each accepted message is appended as a JSON line.
import base64, json, os, socket, ssl, sys

port_file, cert, key, out_file, password = sys.argv[1:6]
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
srv = socket.socket()
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", 0))
srv.listen(5)
with open(port_file + ".tmp", "w") as f:
    f.write(str(srv.getsockname()[1]))
os.rename(port_file + ".tmp", port_file)


def session(conn):
    reader = conn.makefile("rb")
    tls = False
    user = None
    mail_from = None
    rcpts = []

    def send(line):
        conn.sendall((line + "\r\n").encode())

    send("220 test ESMTP")
    while True:
        raw = reader.readline()
        if not raw:
            return
        cmd = raw.decode().rstrip("\r\n")
        up = cmd.upper()
        if up.startswith("EHLO") or up.startswith("HELO"):
            send("250-test")
            send("250 AUTH PLAIN" if tls else "250 STARTTLS")
        elif up == "STARTTLS" and not tls:
            send("220 go ahead")
            reader.close()
            conn = ctx.wrap_socket(conn, server_side=True)
            reader = conn.makefile("rb")
            tls = True
        elif up.startswith("AUTH PLAIN"):
            parts = cmd.split(" ")
            if len(parts) < 3:
                send("334 ")
                answer = reader.readline().decode().strip()
            else:
                answer = parts[2]
            fields = base64.b64decode(answer).decode().split("\0")
            if tls and len(fields) == 3 and fields[2] == password:
                user = fields[1]
                send("235 ok")
            else:
                send("535 refused")
        elif up.startswith("MAIL FROM"):
            if not user:
                send("530 authenticate first")
                continue
            mail_from = cmd[10:].strip()
            rcpts = []
            send("250 ok")
        elif up.startswith("RCPT TO"):
            rcpts.append(cmd[8:].strip())
            send("250 ok")
        elif up == "DATA":
            send("354 go on")
            data = b""
            while True:
                line = reader.readline()
                if line in (b".\r\n", b""):
                    break
                data += line[1:] if line.startswith(b"..") else line
            with open(out_file, "a") as o:
                o.write(json.dumps({"from": mail_from, "to": rcpts, "user": user, "data": data.decode()}) + "\n")
            send("250 queued")
        elif up == "QUIT":
            send("221 bye")
            conn.close()
            return
        else:
            send("250 ok")


while True:
    c, _ = srv.accept()
    try:
        session(c)
    except Exception as e:  # a broken session must not end the server
        print("session failed:", e, file=sys.stderr)
)PY";
  std::string dir_;
  pid_t pid_ = 0;
  int port_ = 0;
};

struct FeedbackMail : ReviewFixture {
  // Holds awkward cases for a mail: a line of 120 characters and a line with a lone dot, which
  // would end the message in SMTP if it were sent unchanged.
  const std::string body = std::string(120, 'x') + "\nThe second line.\n.\nEnd";
  // The deployment's mail settings: a resources folder of the test's own with the settings asset.
  void SetMailSettings(int port, const std::string& caFile) {
    const std::string resources = dir + "/resources";
    const nlohmann::json asset{{"server", "127.0.0.1"}, {"port", port}, {"sender", "game@example.test"}, {"caFile", caFile}};
    ASSERT_TRUE(engine::files::WriteFileAtomic(resources + "/Settings/FeedbackMail.json", asset.dump()));
    engine->resources().SetRoot(resources);
    review->_email = "developers@example.test";
  }
  void WaitForSends() {
    // Bounded to 1000 rounds of 10 ms, about 10 s, so a hanging send cannot block the test run.
    // Frames go on meanwhile, so the engine can take up a finished send.
    for (int i = 0; i < 1000 && review->SendsInFlight() > 0; ++i) {
      engine->RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    engine->RunFrames(2);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a password left here would reach the tests
    // that follow.
    unsetenv(GameReviewManager::kPasswordVariable);
    ReviewFixture::TearDown();
  }
};

TEST_F(FeedbackMail, WithNoServerSetTheMailIsKeptInTheOutbox) {
  review->_email = "developers@example.test";
  engine::LogCapture log;
  review->StartProgressSendMail(body);
  // No waiting is needed: without a server no send begins, and the outbox is final when the call
  // returns.
  EXPECT_EQ(review->SendsInFlight(), 0);
  const auto outbox = FeedbackOutbox::Load();
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0].body, body);
  EXPECT_EQ(outbox[0].to, "developers@example.test");
  EXPECT_EQ(outbox[0].subject, "Feedback Rating Cavolta");
  EXPECT_TRUE(log.Contains("stays in the outbox"));
}

TEST_F(FeedbackMail, ALocalServerReceivesTheMailOnceOverTlsAndTheOutboxEmpties) {
  LocalSmtpServer server(dir, "s3cret-for-test");
  ASSERT_GT(server.port(), 0) << "the test server did not start";
  SetMailSettings(server.port(), server.caFile());
  // The password comes from the environment and is no part of the settings asset written above.
  setenv(GameReviewManager::kPasswordVariable, "s3cret-for-test", 1);
  engine::LogCapture log;
  review->StartProgressSendMail(body);
  WaitForSends();
  const auto received = server.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]["user"], "game@example.test");
  // The script keeps what follows "RCPT TO:" as it came, hence the angle brackets.
  EXPECT_EQ(received[0]["to"][0], "<developers@example.test>");
  const std::string data = received[0]["data"];
  EXPECT_NE(data.find("Subject: Feedback Rating Cavolta\r\n"), std::string::npos);
  // Line ends arrive as CRLF. The lone dot must still be there, with "End" after it, or the
  // message was cut short.
  EXPECT_NE(data.find(std::string(120, 'x') + "\r\nThe second line.\r\n.\r\nEnd"), std::string::npos) << data;
  EXPECT_TRUE(FeedbackOutbox::Load().empty());
  // Only the start of the password is searched for, so a shortened form in the log would be found
  // too.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

// The settings store is the player's to edit: naming a server there sends nothing, so the password
// never goes to a server of the player's (or anyone's) choosing.
TEST_F(FeedbackMail, TheSettingsStoreNeverDecidesWhereTheMailGoes) {
  LocalSmtpServer server(dir, "s3cret-for-test");
  ASSERT_GT(server.port(), 0) << "the test server did not start";
  auto& s = engine->settings();
  s.SetString("GameReviewManager_smtp_server", "127.0.0.1");
  s.SetInt("GameReviewManager_smtp_port", server.port());
  s.SetString("GameReviewManager_smtp_sender", "game@example.test");
  s.SetString("GameReviewManager_smtp_ca_file", server.caFile());
  review->_email = "developers@example.test";
  // Set here as well, so a missing password cannot be the reason that nothing is sent.
  setenv(GameReviewManager::kPasswordVariable, "s3cret-for-test", 1);
  engine::LogCapture log;
  review->StartProgressSendMail(body);
  WaitForSends();
  EXPECT_TRUE(server.Received().empty());
  EXPECT_EQ(FeedbackOutbox::Load().size(), 1u);
  EXPECT_TRUE(log.Contains("stays in the outbox"));
}

// A broken deployment asset sends nothing and says so.
TEST_F(FeedbackMail, ABrokenMailSettingsAssetSendsNothing) {
  const std::string resources = dir + "/resources";
  ASSERT_TRUE(engine::files::WriteFileAtomic(resources + "/Settings/FeedbackMail.json",
                                             R"({"server": "127.0.0.1", "port": "587", "sender": "game@example.test"})"));
  engine->resources().SetRoot(resources);
  review->_email = "developers@example.test";
  engine::LogCapture log;
  // The port is a text and not a number. One bad field empties the settings as a whole, so the
  // valid server name beside it is not used.
  EXPECT_TRUE(review->MailSettings().server.empty());
  review->StartProgressSendMail(body);
  EXPECT_EQ(review->SendsInFlight(), 0);
  EXPECT_TRUE(log.Contains("is broken (\"port\" is not a number (string))"));
}

// A mistyped mail in the outbox is skipped with a log line and kept aside; the mails after it, and
// every later one, are kept and sent.
TEST_F(FeedbackMail, AMistypedMailInTheOutboxDoesNotDropTheLaterOnes) {
  const std::string outbox = dir + "/" + FeedbackOutbox::kFileName;
  ASSERT_TRUE(engine::files::WriteFileAtomic(outbox, R"([{"id": 1, "to": "a@example.test", "subject": "s", "body": "first"},
      {"id": "2", "to": "a@example.test", "subject": "s", "body": "mistyped id"},
      {"id": 1e39, "body": "an id beyond any"}, {"id": 3, "to": 7, "body": "mistyped recipient"},
      {"id": 9007199254740992, "to": "a@example.test", "subject": "s", "body": "the highest id"}])"));
  review->_email = "developers@example.test";
  engine::LogCapture log;
  review->StartProgressSendMail(body);
  review->StartProgressSendMail(body + " again");
  const auto mails = FeedbackOutbox::Load();
  // Of the five stored mails the first and the last can be read; with the two new ones that makes
  // 2 + 2 = 4, old ones first.
  ASSERT_EQ(mails.size(), 4u);
  EXPECT_EQ(mails[0].body, "first");
  EXPECT_EQ(mails[1].body, "the highest id");
  EXPECT_EQ(mails[2].body, body);
  EXPECT_EQ(mails[3].body, body + " again");
  EXPECT_NE(mails[2].id, mails[3].id);
  // Counting on from the stored id 9007199254740992 could leave the allowed range, so new ids have
  // to stay within 1 to kMaxId and still differ from each other.
  for (const auto& m : mails) EXPECT_TRUE(m.id >= 1 && m.id <= FeedbackOutbox::kMaxId) << m.id;
  EXPECT_TRUE(log.Contains("Mail 1 of the outbox skipped (\"id\" is not a number (string))"));
  EXPECT_TRUE(log.Contains("Mail 3 of the outbox skipped (\"to\" is not a text (number))"));
  int keptAside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    keptAside += e.path().filename().string().starts_with("feedback-outbox.json.bad-");
  // Two mails were added but only one copy is kept aside: the second finds an outbox already
  // rewritten without the unreadable entries.
  EXPECT_EQ(keptAside, 1);
}

TEST_F(FeedbackMail, AMailTheServerRefusesStaysInTheOutbox) {
  LocalSmtpServer server(dir, "the-right-one");
  ASSERT_GT(server.port(), 0) << "the test server did not start";
  SetMailSettings(server.port(), server.caFile());
  // Differs from the password given to the server, so the login is answered with 535 and no
  // message is accepted.
  setenv(GameReviewManager::kPasswordVariable, "a-wrong-one", 1);
  review->StartProgressSendMail(body);
  WaitForSends();
  EXPECT_TRUE(server.Received().empty());
  // Exactly one: the refused mail is neither removed as sent nor stored a second time.
  ASSERT_EQ(FeedbackOutbox::Load().size(), 1u);
}

}  // namespace
