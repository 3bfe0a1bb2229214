// kalvorn-server on PostgreSQL: real service processes on loopback ports, sharing one database of
// a PostgreSQL server the test program starts for itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

#include "PgConnection.h"
#include "PostgresServer.h"
#include "ServerProcess.h"
#include "ServerTestSupport.h"

namespace {

constexpr const char* kOk = "[1]";
constexpr const char* kWrong = R"([0,"Wrong user name or password."])";
constexpr const char* kLocked = R"([0,"Too many failed log-ins. Try again in 15 minutes."])";
constexpr const char* kUnavailable = "The service is not available right now.";

struct Reply {
    int status = 0;  // 0 when no reply came
    std::string body;
};

class PostgresServiceTest : public ::testing::Test {
protected:
    // The services' logs say why a request failed.
    void TearDown() override {
        if (!HasFailure()) {
            return;
        }
        for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
            if (entry.path().extension() == ".log") {
                std::ifstream log(entry.path());
                std::cerr << entry.path().filename() << ":\n" << log.rdbuf() << "\n";
            }
        }
    }

    // A service process on the test's database, with a data directory (its outbox) of its own.
    std::unique_ptr<ServerProcess> startService(const std::string& name) {
        return std::make_unique<ServerProcess>(
            directory.path() / name, directory.path() / (name + ".log"),
            std::vector<std::string>{"--database", url, "--per-address-rate", "0",
                                     "--per-address-connections", "0"});
    }

    // Like the game, sends the session cookie the player's log-in or registration set, through
    // whichever process it reached.
    Reply get(ServerProcess& server, const std::string& path) {
        std::smatch name;
        std::regex_search(path, name, std::regex("[?&]username=([^&]*)"));
        // Names are one player whatever their letter case.
        std::string player = name.empty() ? "" : name.str(1);
        std::transform(player.begin(), player.end(), player.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        httplib::Headers headers;
        {
            std::lock_guard lock(cookiesMutex);
            if (auto found = cookies.find(player); found != cookies.end()) {
                headers.emplace("Cookie", found->second);
            }
        }
        auto result = server.client()->Get(path.c_str(), headers);
        if (!result) {
            return {};
        }
        std::string cookie = result->get_header_value("Set-Cookie");
        if (!cookie.empty()) {
            std::lock_guard lock(cookiesMutex);
            cookies[player] = cookie.substr(0, cookie.find(';'));
        }
        return {result->status, result->body};
    }

    void registerUser(ServerProcess& server, const std::string& name) {
        ASSERT_EQ(get(server, "/join.php?username=" + name + "&password=secret1&mail=" + name +
                                  "%40example.com&country=Poland")
                      .body,
                  kOk);
    }

    int64_t count(const std::string& sql) {
        PgConnection connection(url, 5, 10'000);
        return connection.execute(sql).integer(0, 0);
    }

    void expectBandsMatchTotals() {
        EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT points / 100 AS band, COUNT(*) AS players "
                        "FROM totals GROUP BY 1) AS counted FULL JOIN points_buckets ON bucket = "
                        "band WHERE COALESCE(counted.players, 0) <> "
                        "COALESCE(points_buckets.players, 0)"),
                  0);
    }

    std::string url = sharedPostgres().createDatabase();
    TemporaryDirectory directory;
    std::mutex cookiesMutex;
    std::map<std::string, std::string> cookies;
};

}  // namespace

TEST_F(PostgresServiceTest, TheGameSessionRunsOnPostgres) {
    auto service = startService("one");
    EXPECT_EQ(get(*service, "/checkUser.php?username=anna&password=my+secret").body, kOk);
    EXPECT_EQ(get(*service,
                  "/join.php?username=anna&password=my+secret&mail=anna%40example.com&"
                  "country=United+States")
                  .body,
              kOk);
    EXPECT_EQ(get(*service, "/checkUser.php?username=ANNA&password=secret2").body,
              R"([0,"This user name is taken."])");
    EXPECT_EQ(get(*service, "/loginUser.php?username=anna&password=my%20secret").body, kOk);
    EXPECT_EQ(get(*service, "/loginUser.php?username=anna&password=my+secreT").body, kWrong);
    EXPECT_EQ(get(*service,
                  "/createFirstLoginCopy.php?json=[['3','1250','handgun'],"
                  "['4','900','handgun']]&username=anna")
                  .body,
              R"([[["3","1250","handgun"],["4","900","handgun"]],"-"])");
    EXPECT_EQ(get(*service, "/sendScore.php?username=anna&score=2150").body, "1");
    EXPECT_EQ(get(*service, "/getScores.php?username=anna").body,
              R"([[["anna","2150","United States"]],"1"])");
    EXPECT_EQ(get(*service,
                  "/createCopy.php?json=[['4','1000','handgun'],['26','50','sniper']]"
                  "&username=anna")
                  .body,
              kOk);
    EXPECT_EQ(get(*service, "/restoreCopy.php?username=anna").body,
              R"([[["4","1000","handgun"],["26","50","sniper"]],"1"])");
    EXPECT_EQ(get(*service, "/forgot.php?username=anna").body, kOk);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path() / "one/outbox"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(PostgresServiceTest, TwoProcessesShareAccountsAndLockNamesTogether) {
    auto first = startService("first");
    auto second = startService("second");
    registerUser(*first, "bert");
    EXPECT_EQ(get(*second, "/loginUser.php?username=Bert&password=secret1").body, kOk);
    EXPECT_EQ(get(*second, "/checkUser.php?username=BERT&password=secret2").body,
              R"([0,"This user name is taken."])");
    // A session opened through one process writes through the other.
    EXPECT_EQ(get(*first, "/sendScore.php?username=bert&score=300").body, "1");
    EXPECT_EQ(get(*second, "/getScores.php?username=bert").body,
              R"([[["bert","300","Poland"]],"1"])");

    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(get(*first, "/loginUser.php?username=bert&password=guess").body, kWrong);
    }
    EXPECT_EQ(get(*second, "/loginUser.php?username=bert&password=secret1").body, kLocked);
    EXPECT_EQ(get(*first, "/loginUser.php?username=bert&password=secret1").body, kLocked);
}

TEST_F(PostgresServiceTest, ARestartedServiceForgetsNoAttempt) {
    auto service = startService("one");
    registerUser(*service, "cleo");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(get(*service, "/loginUser.php?username=cleo&password=guess").body, kWrong);
    }
    EXPECT_EQ(service->stop(SIGTERM), 0);
    service = startService("one");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(get(*service, "/loginUser.php?username=cleo&password=guess").body, kWrong);
    }
    EXPECT_EQ(get(*service, "/loginUser.php?username=cleo&password=secret1").body, kLocked);
}

TEST_F(PostgresServiceTest, ConcurrentScoresThroughTwoProcessesKeepTheBandCountsExact) {
    auto first = startService("first");
    auto second = startService("second");
    constexpr int kSenders = 8;
    constexpr int kScoresEach = 50;
    for (int player = 0; player < 2 * kSenders; ++player) {
        registerUser(*first, "racer" + std::to_string(player));
    }
    std::atomic<int> acknowledged = 0;
    std::vector<int> lastSent(2 * kSenders, 0);
    std::vector<std::thread> senders;
    for (int t = 0; t < kSenders; ++t) {
        senders.emplace_back([&, t] {
            for (int j = 0; j < kScoresEach; ++j) {
                // Each sender owns two players and alternates processes; totals jump between
                // bands up and down.
                int player = 2 * t + j % 2;
                int score = ((t * 37 + j * 53) % 870) * 100 + j;
                ServerProcess& through = j % 3 == 0 ? *first : *second;
                Reply reply =
                    get(through, "/sendScore.php?username=racer" + std::to_string(player) +
                                     "&score=" + std::to_string(score));
                // The reply is the player's position.
                if (reply.status == 200 && !reply.body.empty()) {
                    ++acknowledged;
                    lastSent[static_cast<size_t>(player)] = score;
                }
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(acknowledged, kSenders * kScoresEach);
    expectBandsMatchTotals();
    EXPECT_EQ(count("SELECT COUNT(*) FROM totals"), 2 * kSenders);
    for (int player = 0; player < 2 * kSenders; ++player) {
        EXPECT_EQ(count("SELECT points FROM totals JOIN users ON users.id = user_id WHERE name = "
                        "'racer" +
                        std::to_string(player) + "'"),
                  lastSent[static_cast<size_t>(player)]);
    }
}

TEST_F(PostgresServiceTest, AnOutageIsAnsweredAtOnceAndTheServiceServesAgainAfterIt) {
    auto service = startService("one");
    registerUser(*service, "dora");
    PostgresServer& database = sharedPostgres();
    const int port = database.port();

    int lastAcknowledged = 0;
    int unavailable = 0;
    auto send = [&](int score) {
        auto began = std::chrono::steady_clock::now();
        Reply reply = get(*service, "/sendScore.php?username=dora&score=" + std::to_string(score));
        // A request in the outage is answered, never left to hang on the database.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
        if (reply.status == 200) {
            EXPECT_EQ(reply.body, "1");
            lastAcknowledged = score;
        } else {
            EXPECT_EQ(reply.status, 500);
            EXPECT_EQ(reply.body, "0");
            ++unavailable;
        }
    };
    int score = 100;
    for (int i = 0; i < 5; ++i) {
        send(score += 10);
    }
    database.stop();
    for (int i = 0; i < 5; ++i) {
        send(score += 10);
    }
    Reply read = get(*service, "/getScores.php?username=dora");
    EXPECT_EQ(read.status, 500);
    EXPECT_NE(read.body.find(kUnavailable), std::string::npos) << read.body;
    EXPECT_EQ(unavailable, 5);
    database.start();
    ASSERT_EQ(database.port(), port) << "the port was taken meanwhile";
    for (int i = 0; i < 5; ++i) {
        send(score += 10);
    }
    EXPECT_EQ(unavailable, 5) << "the service did not recover by itself";
    EXPECT_EQ(lastAcknowledged, score);
    EXPECT_EQ(get(*service, "/getScores.php?username=dora").body,
              "[[[\"dora\",\"" + std::to_string(score) + "\",\"Poland\"]],\"1\"]");
}

TEST_F(PostgresServiceTest, OperatorCommandsWorkOnTheDatabase) {
    auto service = startService("one");
    registerUser(*service, "emil");
    ASSERT_EQ(get(*service, "/createCopy.php?json=[['1','2900','handgun']]&username=emil").body,
              kOk);
    ASSERT_EQ(get(*service, "/createCopy.php?json=[]&username=emil").body, kOk);

    std::string data = (directory.path() / "operator").string();
    ProgramRun listing =
        runServerToItsEnd({"--data", data, "--database", url, "--list-copies", "emil"});
    ASSERT_EQ(listing.exitStatus, 0) << listing.output;
    std::smatch copy;
    ASSERT_TRUE(
        std::regex_search(listing.output, copy, std::regex(R"(\n\d+\t[^\n]*\n(\d+)\t[^\t]*\t1\t)")))
        << listing.output;
    ProgramRun brought =
        runServerToItsEnd({"--data", data, "--database", url, "--bring-back-copy", copy[1]});
    ASSERT_EQ(brought.exitStatus, 0) << brought.output;
    EXPECT_EQ(get(*service, "/restoreCopy.php?username=emil").body,
              R"([[["1","2900","handgun"]],"-"])");
}

TEST_F(PostgresServiceTest, ADatabaseItCannotUseStopsTheServiceAtStart) {
    std::string data = (directory.path() / "refused").string();
    ProgramRun unreachable = runServerToItsEnd(
        {"--data", data, "--database", "postgresql://kal:s3cret@127.0.0.1:1/none"});
    EXPECT_EQ(unreachable.exitStatus, 1) << unreachable.output;
    EXPECT_NE(unreachable.output.find("postgresql://kal:***@127.0.0.1:1/none"), std::string::npos)
        << unreachable.output;
    EXPECT_EQ(unreachable.output.find("s3cret"), std::string::npos) << unreachable.output;

    { auto service = startService("one"); }
    PgConnection connection(url, 5, 10'000);
    connection.execute("UPDATE schema_version SET version = version + 1");
    ProgramRun newer = runServerToItsEnd({"--data", data, "--database", url});
    EXPECT_EQ(newer.exitStatus, 1) << newer.output;
    EXPECT_NE(newer.output.find("newer"), std::string::npos) << newer.output;
}
