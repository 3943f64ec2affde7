// A row of the player's table my_collection: whether the reward of one dragon set was paid. Each
// set gets its row the first time the dragon book's collections tab is built after the set is
// listed; is_claim goes from 0 to 1 once and never back.
#pragma once

#include <memory>
#include <string>

class DBMyCollection {
  public:
    DBMyCollection() = default;
    explicit DBMyCollection(int myCollectionId);

    static std::unique_ptr<DBMyCollection> create();
    // By key; a missing row gives id 0 and "0" texts.
    static std::unique_ptr<DBMyCollection> create(int myCollectionId);
    // The first row of the set; my_collectionid 0 tells that the set has none yet.
    static std::unique_ptr<DBMyCollection> createWithCollectionId(int collectionId);

    // Stores the row; my_collectionid takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();
    bool updateDatabase(int myCollectionId);
    static void deleteCollection(int myCollectionId);

    int my_collectionid = 0;
    int collectionid = 0;
    int is_claim = 0;
    std::string ext1;
    std::string ext2;
    std::string ext3;
    std::string ext4;
    std::string ext5;
    std::string ext6;
    std::string ext7;
    std::string ext8;
    std::string ext9;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.my_collectionid), f(r.collectionid), f(r.is_claim), f(r.ext1), f(r.ext2), f(r.ext3);
        f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }

    bool operator==(const DBMyCollection&) const = default;
};
