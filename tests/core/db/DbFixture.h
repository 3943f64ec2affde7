// Two small databases in a temporary folder, laid out as the game reads them (the shipped tables
// on the reference handle, the player's tables on the user handle), an application root holding
// both, and the row layer's reports and lists replaced by ones the test can read.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "core/db/GameReports.h"
#include "core/db/OwnedLists.h"

// Lists whose new-player step can be scripted.
class TestLists : public RowLayerLists {
  public:
    void addNewUser() override {
        ++newUserCalls;
        if (onNewUser) onNewUser();
    }
    void reloadAllResources() override {
        ++reloads;
        RowLayerLists::reloadAllResources();
    }
    std::function<void()> onNewUser;
    int newUserCalls = 0;
    int reloads = 0;
};

class DbFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs SQL on a handle; a failure fails the test.
    static void exec(sqlite3* db, const std::string& sql);
    // The first column of the first row as an integer (-1 without a row).
    static int number(sqlite3* db, const std::string& sql);
    // The first column of the first row as text ("<none>" without a row).
    static std::string text(sqlite3* db, const std::string& sql);

    sqlite3* user() const { return app->UserDatabase; }
    sqlite3* reference() const { return app->ReferenceDatabase; }

    // A catalogue row with the columns the row layer reads; the rest are "0" or 0.
    void addProduct(int id, int category, const std::string& unlockLevels, const std::string& price = "1,100",
                    int element = 0, const std::string& extraElements = "0");
    void addCategory(int id, int parent);
    void addProductLevel(int key, int productId, int level, const std::string& price,
                         const std::string& duration);
    // One levels row per threshold, levels 1, 2, 3 ...
    void addLevels(const std::vector<int>& thresholds);
    void addResource(int id, const std::string& name, int amount, int capacity);
    void addUser(int experience, int level);
    void addOwned(int productId, int count);

    // Makes every row layer statement on the player's database fail to prepare.
    void breakUserDatabase();

    std::string folder;
    std::unique_ptr<GameApplication> app;
    GameReportsRecorder reports;
    TestLists lists;
};

// The definitions of the tables the row layer reads, in their column order.
extern const char* const kReferenceSchema;
extern const char* const kUserSchema;
