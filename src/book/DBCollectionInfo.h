// A row of the shipped table collection_info: one dragon set of the dragon book, with its title,
// the catalogue ids of its dragons and the reward paid once the player owns them all. The table
// is read by column position; only the key and the order are named in the queries.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBCollectionInfo {
  public:
    DBCollectionInfo() = default;
    explicit DBCollectionInfo(int collectionId);

    // An empty row: zeros and empty texts.
    static std::unique_ptr<DBCollectionInfo> create();
    // By key; a missing row gives id 0 and "0" texts.
    static std::unique_ptr<DBCollectionInfo> create(int collectionId);
    // Every set in collection_order; empty when the table cannot be read.
    static std::vector<std::unique_ptr<DBCollectionInfo>> loadAllCollectionInfo();

    int collectionid = 0;
    std::string collection_name;
    std::string collection_text;      // read, not shown
    std::string collection_products;  // catalogue product ids joined by ","
    int collection_order = 0;
    std::string collection_reward;  // a ResourceString of one item
    int collection_type = 0;        // read, not used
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
        f(r.collectionid), f(r.collection_name), f(r.collection_text), f(r.collection_products);
        f(r.collection_order), f(r.collection_reward), f(r.collection_type), f(r.ext1), f(r.ext2);
        f(r.ext3), f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }
};
