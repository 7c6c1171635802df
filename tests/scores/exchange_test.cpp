// The exchange with the score service, against the loopback test service in each of its modes.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/net.h"
#include "scores/httppost.h"
#include "tests/scores/score_service.h"
#include "tests/scores/test_support.h"

namespace scores_test {
namespace {

// Request path; the fetch test expects it verbatim in the POST request line.
constexpr char kPath[] = "/quarrix/highscore.php";
// Field separator inside one table line of the service's reply.
constexpr char kSep = '\x1F';
// Room for a busy machine (sanitizers, parallel tests) on top of every time bound.
constexpr long long kSlackMs = 2000;

// Builds one reply line of six fields: the Base64 name, the score, then fixed date, version,
// "0:1:2" and "3"; the loaded record's sig holds the decoded name, so Line("high", "900") becomes
// sig "high".
std::string Line(const std::string& name, const std::string& score) {
  return EncodeBase64(name) + kSep + score + kSep + "2026-01-02 03:04:05" + kSep + "1.0.2" + kSep +
         "0:1:2" + kSep + "3";
}

// A loopback port on which nothing listens.
int ClosedPort() {
  // Binding to port 0 lets the system pick a free loopback port; getsockname reads it, and the
  // socket closes without listening, so connecting to that port is refused.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Installs the score key and the short bounds kShort for each test; TearDown puts back the bounds
// saved in SetUp, so a test that changes bounds itself cannot leak them into later tests.
class ExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key must be set before any submission, since kx_a is scrambled with it (see the expected
    // body in the submission test).
    TScore::Key(BuildScoreKey());
    saved_ = CurrentExchangeBounds();
    SetExchangeBounds(kShort);
  }
  void TearDown() override { SetExchangeBounds(saved_); }

  std::shared_ptr<TScoreTable> Online(const TestScoreService& service,
                                      const std::string& host = "127.0.0.1") {
    // The host string is passed as given, so it is what the Host header shows.
    return TScoreTable::Create(host, kPath, service.Port());
  }

  // Milliseconds that `action` took.
  template <class Action>
  static long long Timed(Action action) {
    // steady_clock is monotonic, so a change to the wall clock cannot skew the measured time.
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  }

  // The tests read these three values as connectMs, readMs and exchangeMs.
  static constexpr ExchangeBounds kShort{1000, 400, 1500};
  ExchangeBounds saved_;
};

TEST_F(ExchangeTest, TheFetchRequestIsExactAndItsReplyBecomesTheSortedTable) {
  TestScoreService service;
  // Empty lines are skipped and the records arrive unsorted; the list ends ordered by score from
  // high to low.
  service.SetTable({Line("low", "10"), "", Line("high", "900"), "", "", Line("mid", "50")});
  auto table = Online(service, "localhost");
  table->Load("", 0, 0);

  // Content-length 32 counts only "kx_action=1&kx_v=&kx_f=0&kx_l=0&" (12 + 6 + 7 + 7 characters),
  // not the trailing "\r\n\r\n".
  const std::string expected =
      "POST /quarrix/highscore.php HTTP/1.0\r\n"
      "Accept: */*\r\n"
      "Host: localhost\r\n"
      "Content-type: application/x-www-form-urlencoded\r\n"
      "User-agent: qeltpost/1.0\r\n"
      "Content-length: 32\r\n"
      "Pragma: no-cache\r\n"
      "Connection: keep-alive\r\n"
      "\r\n"
      "kx_action=1&kx_v=&kx_f=0&kx_l=0&\r\n"
      "\r\n";
  ASSERT_EQ(service.Requests().size(), 1u);
  EXPECT_EQ(service.Requests()[0], expected);

  std::vector<std::string> names;
  for (const ScorePtr& record : table->list) names.push_back(record->sig);
  EXPECT_EQ(names, (std::vector<std::string>{"high", "mid", "low"}));
}

TEST_F(ExchangeTest, ASubmissionSendsItsFieldsInOrderUnencoded) {
  TestScoreService service;
  auto table = Online(service);
  const std::string name = "~~~???a";  // Base64 "fn5+Pz8/YQ==": "+", "/" and "=" go as they are
  ASSERT_NE(table->AddScore(name, -1234, "9.9-test", "0:4:5", "6"), nullptr);
  // A submission alone leaves the local list untouched; only Load fills it.
  EXPECT_TRUE(table->list.IsEmpty());

  ASSERT_EQ(service.Requests().size(), 1u);
  const std::string request = service.Requests()[0];
  // The body lies between the blank line after the headers and a final "\r\n\r\n", which
  // Content-length does not count.
  const size_t headEnd = request.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos);
  const std::string tail = request.substr(headEnd + 4);
  ASSERT_GE(tail.size(), 4u);
  EXPECT_EQ(tail.substr(tail.size() - 4), "\r\n\r\n");
  const std::string body = tail.substr(0, tail.size() - 4);
  EXPECT_NE(request.find("\r\nContent-length: " + std::to_string(body.size()) + "\r\n"),
            std::string::npos);

  // kx_a carries "score:name" scrambled with the score key, so the expected text is built with the
  // same call.
  const std::string sealed = StringCrypt("-1234:" + name, BuildScoreKey());
  EXPECT_EQ(body,
            "kx_action=2&kx_p=fn5+Pz8/YQ==&kx_a=" + sealed + "&kx_v=9.9-test&kx_t=0:4:5&kx_lv=6&");
  // The service records each submission it decoded as tab-joined fields, which shows the name and
  // score were recovered from the scrambled text.
  EXPECT_EQ(service.Submissions(),
            (std::vector<std::string>{name + "\t-1234\t9.9-test\t0:4:5\t6"}));

  // The service now lists it, scrambled the same way as the score file.
  table->Load("", 0, 0);
  ASSERT_EQ(table->list.Count(), 1u);
  EXPECT_EQ(table->list.First()->sig, name);
  EXPECT_EQ(table->list.First()->score, -1234);
}

TEST_F(ExchangeTest, ASubmissionSucceedsOnlyOnALineBeginningWithSuccess) {
  // Success is matched without regard to case and after leading blanks or control bytes, on any
  // line of the reply; letters spread apart, a non-ASCII letter or text before the word all fail.
  const std::vector<std::pair<std::string, bool>> replies = {
      {"success\r\n", true},
      {" \t  SuCcEsS!\r\n", true},
      {"\x01\x02success", true},
      {"hello\r\n\r\nSUCCESSFUL\r\nmore lines\r\n", true},
      {"not success\r\n", false},
      {"succes\r\n", false},
      {"", false},
      {"s u c c e s s\r\n", false},
      {"SUCC\xC9SS\r\n", false},
  };
  TestScoreService service;
  auto table = Online(service);
  for (const auto& [reply, succeeds] : replies) {
    service.SetReplyBody(reply);
    EXPECT_EQ(table->AddScore("n", 5, "9.9-test", "0:0:1", "1") != nullptr, succeeds) << reply;
  }
}

TEST_F(ExchangeTest, NoServiceGivesTheConnectErrorWithinTheBound) {
  // "localhost" goes through the name look-up (from the hosts file, no network needed).
  const std::vector<std::string> hosts = {"127.0.0.1", "localhost"};
  const int port = ClosedPort();
  for (const std::string& host : hosts) {
    auto table = TScoreTable::Create(host, kPath, port);
    // One record is put in first, so the end check can show that a failed Load keeps the list.
    table->list.AddLast(TScore::Create(Line("kept", "1")));
    const std::string text = "Error: Can't connect to " + host;
    const long long ms = Timed([&] {
      try {
        table->Load("", 0, 0);
        ADD_FAILURE() << "no error from Load";
      } catch (const ScoreError& error) {
        EXPECT_EQ(error.text, text);
      }
      try {
        table->AddScore("n", 5, "v", "t", "1");
        ADD_FAILURE() << "no error from Add";
      } catch (const ScoreError& error) {
        EXPECT_EQ(error.text, text);
      }
    });
    // Each of the two calls may use up the connect bound once, plus slack for a busy machine.
    EXPECT_LT(ms, 2 * kShort.connectMs + kSlackMs) << host;
    EXPECT_EQ(table->list.Count(), 1u);  // left as it was
  }
}

TEST_F(ExchangeTest, AConnectionThatIsNeverAcceptedTimesOut) {
  // A listener whose queue is full drops new connection requests, so connecting hangs.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Backlog 0 plus four non-blocking connects below fill the accept queue, so the table's own
  // connect waits for the bound.
  ASSERT_EQ(listen(listener, 0), 0);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  auto table = TScoreTable::Create("127.0.0.1", kPath, ntohs(address.sin_port));
  const long long ms = Timed([&] {
    try {
      table->Load("", 0, 0);
      ADD_FAILURE() << "no error";
    } catch (const ScoreError& error) {
      EXPECT_EQ(error.text, "Error: Can't connect to 127.0.0.1");
    }
  });
  // Finishing no earlier than the connect bound (50 ms of tolerance) shows the call waited rather
  // than failing at once.
  EXPECT_GE(ms, kShort.connectMs - 50);
  EXPECT_LT(ms, kShort.connectMs + kSlackMs);
  for (int fd : fillers) close(fd);
  close(listener);
}

TEST_F(ExchangeTest, AKeptAliveConnectionEndsAtTheStatedLength) {
  // The second bound, read by the tests as the read bound, is raised to 5000 ms; finishing under
  // 5000 - 2000 = 3000 ms shows each reply ended at Content-length rather than at the server's
  // close.
  SetExchangeBounds({1000, 5000, 8000});  // a read that waited for the close would show
  TestScoreService service(ServiceMode::kKeepAlive);
  service.SetTable({Line("a", "1"), Line("b", "2")});
  auto table = Online(service);
  const long long ms = Timed([&] {
    EXPECT_EQ(table->Load("", 0, 0).Count(), 2u);
    EXPECT_NE(table->AddScore("n", 5, "v", "t", "1"), nullptr);
  });
  EXPECT_LT(ms, 5000 - kSlackMs);
}

TEST_F(ExchangeTest, MisbehavingServicesEndWithinTheBounds) {
  struct Case {
    ServiceMode mode;
    const char* name;
    long long boundMs;  // both calls together
  };
  // Modes that stall or end a read are held to two read bounds; trickling and garbage, which keep
  // bytes coming, are held to two whole-exchange bounds.
  const std::vector<Case> cases = {
      {ServiceMode::kNeverAnswer, "never answers", 2 * kShort.readMs},
      {ServiceMode::kTrickle, "trickles", 2 * kShort.exchangeMs},
      {ServiceMode::kErrorStatus, "error status", 2 * kShort.readMs},
      {ServiceMode::kGarbage, "garbage", 2 * kShort.exchangeMs},
      {ServiceMode::kReset, "resets", 2 * kShort.readMs},
  };
  for (const Case& c : cases) {
    TestScoreService service(c.mode);
    auto table = Online(service);
    bool added = true;
    const long long ms = Timed([&] {
      EXPECT_NO_THROW(table->Load("", 0, 0)) << c.name;
      EXPECT_NO_THROW(added = table->AddScore("n", 5, "v", "t", "1") != nullptr) << c.name;
    });
    // No mode sends a success line, so the submission must report failure without throwing.
    EXPECT_FALSE(added) << c.name;
    EXPECT_LE(table->list.Count(), TScoreTable::kMaxLoadRecords) << c.name;
    EXPECT_LT(ms, c.boundMs + kSlackMs) << c.name;
  }
}

TEST_F(ExchangeTest, WritingToAResetConnectionFailsQuietly) {
  TestScoreService service(ServiceMode::kReset);
  // Connects directly with the same bounds as kShort, to test the stream without the table.
  platform::StreamPtr stream = platform::ConnectTcp("127.0.0.1", service.Port(), {1000, 400, 1500});
  ASSERT_NE(stream, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the reset arrive
  // Without care the second write after a reset raises SIGPIPE and ends the process.
  const std::string bytes(64 * 1024, 'x');
  // Three 64 KiB writes ensure at least a second write after the reset has arrived.
  for (int i = 0; i < 3; ++i) stream->WriteString(bytes);
  // A failed write leaves the stream at end of file instead of throwing or ending the process.
  EXPECT_TRUE(stream->Eof());
  stream->Close();
}

TEST_F(ExchangeTest, AServiceThatResetsEveryConnectionAtOnceIsStillReached) {
  // The reset may come before the client has seen its connection made; either way the
  // service was reached, and its reply reads as empty.
  TestScoreService service(ServiceMode::kReset);
  // One hundred attempts make both orders of reset and connect completion likely to occur.
  for (int i = 0; i < 100; ++i) {
    platform::StreamPtr stream =
        platform::ConnectTcp("127.0.0.1", service.Port(), {1000, 400, 1500});
    ASSERT_NE(stream, nullptr) << "connection " << i;
    EXPECT_TRUE(stream->Eof());
  }
}

TEST_F(ExchangeTest, AnErrorPageIsReadLikeAnyBody) {
  TestScoreService service(ServiceMode::kErrorStatus);
  auto table = Online(service);
  // The error page is parsed as a reply: one line, with no valid score field, so the record's
  // score is 0.
  ASSERT_EQ(table->Load("", 0, 0).Count(), 1u);
  EXPECT_EQ(table->list.First()->score, 0);
}

TEST_F(ExchangeTest, AHugeReplyIsCutToItsBounds) {
  // Sizes, not times, are under test: the fixture's short time bounds could run out on a
  // loaded machine sending megabytes, so the game's own bounds apply here.
  SetExchangeBounds(ExchangeBounds{});
  TestScoreService service;
  auto table = Online(service);
  std::string many;
  // 5000 lines exceed the load cap, so exactly kMaxLoadRecords records are kept.
  for (int i = 0; i < 5000; ++i) many += Line("p", std::to_string(i)) + "\n";
  service.SetReplyBody(many);
  EXPECT_EQ(table->Load("", 0, 0).Count(), TScoreTable::kMaxLoadRecords);

  // 3 MiB of 'Q' has no separator or line end, so it becomes one record whose name is cut to at
  // most kMaxReplyBodyBytes.
  service.SetReplyBody(std::string(3 << 20, 'Q'));  // one endless name field
  ASSERT_EQ(table->Load("", 0, 0).Count(), 1u);
  EXPECT_LE(table->list.First()->sig.size(), kMaxReplyBodyBytes);
}

}  // namespace
}  // namespace scores_test
