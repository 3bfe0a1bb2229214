// PostgresStorage on a real PostgreSQL server of the test's own: the schema and its versions, the
// answers of every call, and what several processes sharing one database need (two storages on
// one database stand for two processes: they share no memory, only the database).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "PgConnection.h"
#include "PgSchema.h"
#include "PgSeeding.h"
#include "PostgresServer.h"
#include "PostgresStorage.h"
#include "Schema.h"

namespace {

class PostgresStorageTest : public ::testing::Test {
protected:
    int64_t addUser(const std::string& name, const std::string& country = "Poland") {
        NewUser user{name, "hash-" + name, name + "@example.com", country, 1000, "", 0};
        std::optional<int64_t> id = storage.createUser(user);
        if (!id) {
            throw std::runtime_error("name taken: " + name);
        }
        return *id;
    }

    int64_t fullCount(const std::string& where) {
        PgConnection connection(url, 5, 10'000);
        return connection.execute("SELECT COUNT(*) FROM totals " + where).integer(0, 0);
    }

    // Each band's count in points_buckets against a count of the totals in it.
    void expectBandsMatchTotals() {
        PgConnection connection(url, 5, 10'000);
        PgResult mismatches = connection.execute(
            "SELECT band FROM (SELECT points / 100 AS band, COUNT(*) AS players FROM totals "
            "GROUP BY 1) AS counted FULL JOIN points_buckets ON bucket = band "
            "WHERE COALESCE(counted.players, 0) <> COALESCE(points_buckets.players, 0)");
        EXPECT_EQ(mismatches.rows(), 0);
    }

    std::string url = sharedPostgres().createDatabase();
    PostgresStorage storage{url};
};

std::vector<BackupRow> rowsScoring(int score) {
    return {{1, score, "pistol"}, {5, score, "rifle"}};
}

}  // namespace

TEST_F(PostgresStorageTest, NewDatabaseGetsTheWholeSchemaAndASecondStartChangesNothing) {
    PgConnection connection(url, 5, 10'000);
    EXPECT_EQ(schemaVersionOf(connection), static_cast<int64_t>(schemaVersion()));
    int64_t anna = addUser("anna");
    PostgresStorage again(url);
    EXPECT_EQ(schemaVersionOf(connection), static_cast<int64_t>(schemaVersion()));
    ASSERT_TRUE(again.findUser("anna"));
    EXPECT_EQ(again.findUser("anna")->id, anna);
    EXPECT_EQ(connection.execute("SELECT COUNT(*) FROM schema_version").integer(0, 0), 1);
}

TEST_F(PostgresStorageTest, ProcessesStartingTogetherOnAnEmptyDatabaseApplyEachStepOnce) {
    std::string fresh = sharedPostgres().createDatabase();
    std::atomic<int> failures = 0;
    std::vector<std::thread> starters;
    for (int i = 0; i < 4; ++i) {
        starters.emplace_back([&] {
            try {
                PostgresStorage started(fresh);
            } catch (const std::exception&) {
                ++failures;
            }
        });
    }
    for (std::thread& starter : starters) {
        starter.join();
    }
    EXPECT_EQ(failures, 0);
    PgConnection connection(fresh, 5, 10'000);
    EXPECT_EQ(schemaVersionOf(connection), static_cast<int64_t>(schemaVersion()));
    EXPECT_EQ(connection.execute("SELECT COUNT(*) FROM schema_version").integer(0, 0), 1);
}

TEST_F(PostgresStorageTest, ADatabaseOfANewerProgramIsRefusedUntouched) {
    PgConnection connection(url, 5, 10'000);
    connection.execute("UPDATE schema_version SET version = version + 1");
    try {
        PostgresStorage newer(url);
        FAIL() << "a newer schema was accepted";
    } catch (const PgError& error) {
        EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos) << error.what();
    }
    EXPECT_EQ(schemaVersionOf(connection), static_cast<int64_t>(schemaVersion()) + 1);
}

TEST_F(PostgresStorageTest, AnUnreachableDatabaseFailsAtOnce) {
    PgPoolSettings settings;
    settings.connectTimeoutSeconds = 2;
    // Nothing listens on a port that was just free.
    std::string nowhere =
        "postgresql://postgres@127.0.0.1:" + std::to_string(sharedPostgres().port() == 1 ? 2 : 1) +
        "/none";
    EXPECT_THROW(PostgresStorage unreachable(nowhere, settings), PgError);
}

TEST_F(PostgresStorageTest, PasswordsAreLeftOutOfShownUrls) {
    EXPECT_EQ(withoutPassword("postgresql://kal:s3cret@db.example:5432/kalvorn"),
              "postgresql://kal:***@db.example:5432/kalvorn");
    EXPECT_EQ(withoutPassword("postgresql://kal@db/k?password=s3cret&sslmode=require"),
              "postgresql://kal@db/k?password=***&sslmode=require");
    EXPECT_EQ(withoutPassword("host=db password=s3cret dbname=k"), "host=db password=*** dbname=k");
    EXPECT_EQ(withoutPassword("postgresql://kal@db/k"), "postgresql://kal@db/k");
}

TEST_F(PostgresStorageTest, AccountsAreFoundRegardlessOfAsciiCaseOnly) {
    int64_t bob = addUser("Bob");
    NewUser second{"bOB", "h", "m", "Chad", 5, "", 0};
    EXPECT_FALSE(storage.createUser(second));
    std::optional<User> found = storage.findUser("BOB");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, bob);
    EXPECT_EQ(found->name, "Bob");
    EXPECT_EQ(found->passwordHash, "hash-Bob");
    EXPECT_EQ(found->mail, "Bob@example.com");
    EXPECT_EQ(found->country, "Poland");
    EXPECT_FALSE(found->reminderHash);
    EXPECT_EQ(found->sessionHash, "");

    // Letters beyond ASCII keep their case, as SQLite's NOCASE does.
    addUser("Émile");
    EXPECT_FALSE(storage.findUser("émile"));
    EXPECT_TRUE(storage.findUser("ÉMILE"));
    EXPECT_FALSE(storage.findUser("Bo_"));
    EXPECT_FALSE(storage.findUser("B%"));
}

TEST_F(PostgresStorageTest, ReservedCharactersAndRefusedTextsAreHandled) {
    const std::string awkward = "o'b\"r\\ien;--%_ $1";
    int64_t id = addUser(awkward);
    ASSERT_TRUE(storage.findUser(awkward));
    EXPECT_EQ(storage.findUser(awkward)->id, id);
    EXPECT_EQ(storage.findUser(awkward)->name, awkward);
    EXPECT_FALSE(storage.findUser(std::string("Bob\0x", 5)));
    EXPECT_FALSE(storage.findUser("\xff\xfe"));
    EXPECT_TRUE(storage.tryTakeAttempt(AttemptKind::LogIn, "\xff", 1, 60, 100));
    EXPECT_NO_THROW(storage.forgetAttempts(AttemptKind::LogIn, "\xff"));
}

TEST_F(PostgresStorageTest, SessionsAndRemindersFollowLogIns) {
    NewUser user{"cara", "own", "c@example.com", "Chad", 10, "first", 500};
    std::optional<int64_t> id = storage.createUser(user);
    ASSERT_TRUE(id);
    EXPECT_EQ(storage.findUser("cara")->sessionHash, "first");
    EXPECT_EQ(storage.findUser("cara")->sessionExpiresAt, 500);

    storage.renewSession(*id, "first", 900);
    EXPECT_EQ(storage.findUser("cara")->sessionExpiresAt, 900);
    storage.setReminder(*id, "mailed", 2000);
    EXPECT_EQ(storage.findUser("cara")->reminderHash, "mailed");
    EXPECT_EQ(storage.findUser("cara")->reminderExpiresAt, 2000);

    storage.logIn(*id, "second", 1500, ReminderAfterLogIn::None, "");
    storage.renewSession(*id, "first", 99'999);  // an older session moves nothing
    User after = *storage.findUser("cara");
    EXPECT_EQ(after.sessionHash, "second");
    EXPECT_EQ(after.sessionExpiresAt, 1500);
    EXPECT_EQ(after.reminderHash, "mailed");

    // A reminder replaced meanwhile is not adopted.
    storage.logIn(*id, "third", 1600, ReminderAfterLogIn::Adopt, "older");
    EXPECT_EQ(storage.findUser("cara")->passwordHash, "own");
    EXPECT_EQ(storage.findUser("cara")->reminderHash, "mailed");
    EXPECT_EQ(storage.findUser("cara")->sessionHash, "third");

    storage.logIn(*id, "fourth", 1700, ReminderAfterLogIn::Adopt, "mailed");
    after = *storage.findUser("cara");
    EXPECT_EQ(after.passwordHash, "mailed");
    EXPECT_FALSE(after.reminderHash);

    storage.setReminder(*id, "again", 3000);
    storage.logIn(*id, "fifth", 1800, ReminderAfterLogIn::Drop, "");
    after = *storage.findUser("cara");
    EXPECT_EQ(after.passwordHash, "mailed");
    EXPECT_FALSE(after.reminderHash);
}

TEST_F(PostgresStorageTest, AttemptsAreCountedPerKindAndNameOverTheWindow) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(storage.tryTakeAttempt(AttemptKind::LogIn, "Dana", 3, 60, 1000 + i));
    }
    EXPECT_FALSE(storage.tryTakeAttempt(AttemptKind::LogIn, "dANA", 3, 60, 1010));
    EXPECT_TRUE(storage.tryTakeAttempt(AttemptKind::Reminder, "dana", 3, 60, 1010));
    EXPECT_TRUE(storage.tryTakeAttempt(AttemptKind::LogIn, "other", 3, 60, 1010));
    // The first attempt leaves the window exactly 60 s after it was made.
    EXPECT_FALSE(storage.tryTakeAttempt(AttemptKind::LogIn, "dana", 3, 60, 1059));
    EXPECT_TRUE(storage.tryTakeAttempt(AttemptKind::LogIn, "dana", 3, 60, 1060));
    EXPECT_FALSE(storage.tryTakeAttempt(AttemptKind::LogIn, "dana", 3, 60, 1060));

    storage.forgetAttempts(AttemptKind::LogIn, "DANA");
    EXPECT_TRUE(storage.tryTakeAttempt(AttemptKind::LogIn, "dana", 3, 60, 1061));
    // The reminder's count stayed.
    EXPECT_TRUE(storage.tryTakeAttempt(AttemptKind::Reminder, "dana", 2, 60, 1061));
    EXPECT_FALSE(storage.tryTakeAttempt(AttemptKind::Reminder, "dana", 2, 60, 1061));

    // Expired attempts of every name are removed.
    EXPECT_TRUE(storage.tryTakeAttempt(AttemptKind::LogIn, "late", 3, 60, 5000));
    PgConnection connection(url, 5, 10'000);
    EXPECT_EQ(connection.execute("SELECT COUNT(*) FROM attempts").integer(0, 0), 1);
}

TEST_F(PostgresStorageTest, RacingAttemptsFromTwoProcessesAreEachCounted) {
    PostgresStorage other(url);
    std::atomic<int> taken = 0;
    std::vector<std::thread> racers;
    for (int i = 0; i < 8; ++i) {
        racers.emplace_back([&, i] {
            Storage& through = i % 2 == 0 ? static_cast<Storage&>(storage) : other;
            for (int j = 0; j < 5; ++j) {
                if (through.tryTakeAttempt(AttemptKind::LogIn, j % 2 ? "Eve" : "eve", 5, 600,
                                           2000 + j)) {
                    ++taken;
                }
            }
        });
    }
    for (std::thread& racer : racers) {
        racer.join();
    }
    EXPECT_EQ(taken, 5);
}

TEST_F(PostgresStorageTest, TiedPlayersShareAPositionAndAreListedInTheOrderTheyReachedIt) {
    int64_t anna = addUser("anna");
    int64_t bert = addUser("bert", "Chad");
    int64_t cleo = addUser("cleo");
    int64_t dora = addUser("dora");
    EXPECT_TRUE(storage.setTotal(bert, 500, 1));
    EXPECT_TRUE(storage.setTotal(anna, 500, 1));  // same millisecond: still after bert
    EXPECT_TRUE(storage.setTotal(cleo, 950, 3));
    EXPECT_TRUE(storage.setTotal(dora, 120, 4));
    EXPECT_FALSE(storage.setTotal(bert, 500, 50));  // unchanged: keeps its place in the ties

    EXPECT_EQ(storage.standing(cleo)->position, 1);
    EXPECT_EQ(storage.standing(bert)->position, 2);
    EXPECT_EQ(storage.standing(anna)->position, 2);
    EXPECT_EQ(storage.standing(dora)->position, 4);
    EXPECT_EQ(storage.standing(dora)->total, 120);
    std::vector<RankingEntry> top = storage.topOfRanking();
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0].name, "cleo");
    EXPECT_EQ(top[1].name, "bert");
    EXPECT_EQ(top[1].country, "Chad");
    EXPECT_EQ(top[1].userId, bert);
    EXPECT_EQ(top[2].name, "anna");
    EXPECT_EQ(top[3].points, 120);

    // Within one band, only more points count as ahead.
    EXPECT_TRUE(storage.setTotal(dora, 560, 60));
    EXPECT_EQ(storage.standing(dora)->position, 2);
    EXPECT_EQ(storage.standing(anna)->position, 3);
    EXPECT_FALSE(storage.standing(addUser("nobody")));
    expectBandsMatchTotals();
}

TEST_F(PostgresStorageTest, TheListHoldsTheFirstHundredPlayers) {
    for (int i = 0; i < 105; ++i) {
        storage.setTotal(addUser("p" + std::to_string(i)), 10 * i, i);
    }
    std::vector<RankingEntry> top = storage.topOfRanking();
    ASSERT_EQ(top.size(), 100u);
    EXPECT_EQ(top.front().points, 1040);
    EXPECT_EQ(top.back().points, 50);
}

TEST_F(PostgresStorageTest, ConcurrentTotalsFromTwoProcessesKeepTheBandCountsExact) {
    PostgresStorage other(url);
    std::vector<int64_t> players;
    for (int i = 0; i < 16; ++i) {
        players.push_back(addUser("racer" + std::to_string(i)));
    }
    std::vector<std::thread> senders;
    for (int t = 0; t < 8; ++t) {
        senders.emplace_back([&, t] {
            Storage& through = t % 2 == 0 ? static_cast<Storage&>(storage) : other;
            for (int j = 0; j < 50; ++j) {
                // Totals jump between bands up and down, from both processes for the same players.
                int64_t player = players[static_cast<size_t>((t + j) % 16)];
                through.setTotal(player, ((t * 37 + j * 53) % 87) * 100 + j, j);
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    expectBandsMatchTotals();
    EXPECT_EQ(fullCount(""), 16);
}

TEST_F(PostgresStorageTest, CopiesAreKeptNewestFirstAndMergedKeepingTheBest) {
    int64_t fay = addUser("fay");
    EXPECT_TRUE(storage.currentCopy(fay).rows.empty());
    EXPECT_FALSE(storage.currentCopy(fay).position);

    storage.addCopy(fay, rowsScoring(100), "s'endBackup", 10);
    storage.setTotal(fay, 300, 1);
    CopyWithPosition merged =
        storage.addMergedCopy(fay, {{1, 50, "pistol"}, {9, 70, "shotgun"}}, "merge", 20);
    std::vector<BackupRow> expected{{1, 100, "pistol"}, {5, 100, "rifle"}, {9, 70, "shotgun"}};
    EXPECT_EQ(merged.rows, expected);
    EXPECT_EQ(merged.position, 1);
    EXPECT_EQ(storage.currentCopy(fay).rows, expected);
    EXPECT_EQ(storage.currentCopy(fay).position, 1);

    std::vector<BackupCopyInfo> copies = storage.listCopies(fay);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].origin, "merge");
    EXPECT_EQ(copies[0].createdAt, 20);
    EXPECT_EQ(copies[0].rowCount, 3);
    EXPECT_EQ(copies[1].origin, "s'endBackup");
    EXPECT_EQ(copies[1].rowCount, 2);

    std::optional<int64_t> back = storage.bringBackCopy(copies[1].id, 30);
    ASSERT_TRUE(back);
    EXPECT_EQ(storage.currentCopy(fay).rows, rowsScoring(100));
    EXPECT_EQ(storage.listCopies(fay).front().id, *back);
    EXPECT_EQ(storage.listCopies(fay).front().origin, "operator");
    EXPECT_EQ(storage.listCopies(fay).size(), 3u);
    EXPECT_FALSE(storage.bringBackCopy(*back + 1000, 40));

    storage.addCopy(fay, {}, "empty", 50);
    EXPECT_TRUE(storage.currentCopy(fay).rows.empty());
    EXPECT_EQ(storage.listCopies(fay).front().rowCount, 0);
}

TEST_F(PostgresStorageTest, OnlyTheNewestCopiesAreKeptAndTheirRowsGoWithThem) {
    int64_t gus = addUser("gus");
    int64_t hal = addUser("hal");
    storage.addCopy(hal, rowsScoring(1), "hal", 1);
    for (int i = 0; i < Storage::kCopiesKept + 5; ++i) {
        storage.addCopy(gus, rowsScoring(i), "upload", i);
    }
    std::vector<BackupCopyInfo> copies = storage.listCopies(gus);
    ASSERT_EQ(copies.size(), static_cast<size_t>(Storage::kCopiesKept));
    EXPECT_EQ(copies.front().createdAt, Storage::kCopiesKept + 4);
    EXPECT_EQ(copies.back().createdAt, 5);
    EXPECT_EQ(storage.listCopies(hal).size(), 1u);
    PgConnection connection(url, 5, 10'000);
    EXPECT_EQ(connection.execute("SELECT COUNT(*) FROM copy_rows").integer(0, 0),
              2 * (Storage::kCopiesKept + 1));
}

TEST_F(PostgresStorageTest, ConcurrentMergesFromTwoProcessesLoseNoGun) {
    PostgresStorage other(url);
    int64_t ivy = addUser("ivy");
    std::vector<std::thread> uploaders;
    for (int t = 0; t < 6; ++t) {
        uploaders.emplace_back([&, t] {
            Storage& through = t % 2 == 0 ? static_cast<Storage&>(storage) : other;
            for (int j = 0; j < 5; ++j) {
                // Each upload brings one gun no other upload has.
                int gun = 1 + t * 5 + j;
                through.addMergedCopy(ivy, {{gun, gun, "any"}}, "merge", j);
            }
        });
    }
    for (std::thread& uploader : uploaders) {
        uploader.join();
    }
    EXPECT_EQ(storage.currentCopy(ivy).rows.size(), 30u);
}

TEST_F(PostgresStorageTest, AnOutageFailsCallsAtOnceAndTheStorageRecoversByItself) {
    int64_t jo = addUser("jo");
    storage.setTotal(jo, 700, 1);
    PostgresServer& server = sharedPostgres();
    server.stop();
    auto began = std::chrono::steady_clock::now();
    EXPECT_THROW(storage.findUser("jo"), PgError);
    EXPECT_THROW(storage.setTotal(jo, 800, 2), PgError);
    // Bounded by the connect timeout, not by any timeout of the caller.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
    server.start();
    // The port may have changed if another program took it: only then is a new URL needed.
    if (server.url("x") == url.substr(0, url.rfind('/') + 1) + "x") {
        ASSERT_TRUE(storage.findUser("jo"));
        EXPECT_EQ(storage.standing(jo)->total, 700);
        EXPECT_TRUE(storage.setTotal(jo, 800, 3));
        EXPECT_EQ(storage.standing(jo)->total, 800);
    }
}

TEST_F(PostgresStorageTest, PositionsAndTheListReadThroughIndexes) {
    for (int i = 0; i < 50; ++i) {
        storage.setTotal(addUser("q" + std::to_string(i)), 37 * i, i);
    }
    PgConnection connection(url, 5, 10'000);
    connection.execute("ANALYZE");
    // With too few rows the planner rightly prefers a scan; forbid it to see an index can serve.
    connection.execute("SET enable_seqscan = off");
    auto plan = [&](const std::string& sql) {
        PgResult result = connection.execute("EXPLAIN " + sql);
        std::string text;
        for (int row = 0; row < result.rows(); ++row) {
            text += result.text(row, 0) + "\n";
        }
        return text;
    };
    std::string position = plan(
        "SELECT 1 + (SELECT COUNT(*) FROM totals AS ahead WHERE ahead.points > 500 AND "
        "ahead.points < 600)");
    EXPECT_NE(position.find("totals_by_points"), std::string::npos) << position;
    std::string name = plan(
        "SELECT id FROM users WHERE lower(name COLLATE \"C\") = "
        "lower('Q1'::text COLLATE \"C\")");
    EXPECT_NE(name.find("users_by_name"), std::string::npos) << name;
    std::string attempts = plan(
        "SELECT COUNT(*) FROM attempts WHERE kind = 'log-in' AND lower(name COLLATE \"C\") = "
        "lower('x'::text COLLATE \"C\") AND made_at > 5");
    EXPECT_NE(attempts.find("attempts_by_name"), std::string::npos) << attempts;
}

TEST_F(PostgresStorageTest, SeededPlayersAreRankedAndTheStorageGoesOnAfterThem) {
    int64_t before = addUser("before");
    storage.setTotal(before, 4321, 1);
    seedPostgres(url, 1000, [](int64_t i) {
        std::string name = "seed\t" + std::to_string(i) + "\\";
        return SeededPlayer{
            name, "hash", "m@example.com", "Chad", "s" + std::to_string(i), 99, (i * 7919) % 8700,
            i};
    });
    expectBandsMatchTotals();
    EXPECT_EQ(fullCount(""), 1001);
    std::optional<User> seeded = storage.findUser("SEED\t17\\");
    ASSERT_TRUE(seeded);
    EXPECT_EQ(seeded->sessionHash, "s17");
    EXPECT_EQ(seeded->sessionExpiresAt, 99);
    const int64_t points = (17 * 7919) % 8700;
    EXPECT_EQ(storage.standing(seeded->id)->total, points);
    EXPECT_EQ(storage.standing(seeded->id)->position,
              1 + fullCount("WHERE points > " + std::to_string(points)));

    // New accounts get ids after the seeded ones, and totals are counted in bands again.
    int64_t after = addUser("after");
    EXPECT_GT(after, seeded->id);
    storage.setTotal(after, 50, 2);
    storage.setTotal(seeded->id, 8650, 3);
    expectBandsMatchTotals();

    EXPECT_THROW(
        seedPostgres(url, 1,
                     [](int64_t) { return SeededPlayer{"AFTER", "h", "m", "Chad", "s", 1, 1, 1}; }),
        PgError);
    EXPECT_EQ(fullCount(""), 1002) << "a failed seeding adds nothing";
}
