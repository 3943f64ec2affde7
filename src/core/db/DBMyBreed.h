// A row of the player's table my_breed: a breeding in progress, from the moment it starts until
// its egg leaves the lab. A dragon that is a parent in a row is busy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class DBMyBreed {
  public:
    DBMyBreed() = default;
    explicit DBMyBreed(int myBreedId);

    static std::unique_ptr<DBMyBreed> create();
    static std::unique_ptr<DBMyBreed> create(int myBreedId);

    // Stores the row; my_breedid takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();
    void updateDatabase(int myBreedId);
    static void deleteMyBreed(int myBreedId);

    int my_breedid = 0;
    int my_productid_1 = 0;  // the parents' my_product keys
    int my_productid_2 = 0;
    int result_productid = 0;
    int64_t time_stamp = 0;
    int my_productid_lab = 0;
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
        f(r.my_breedid), f(r.my_productid_1), f(r.my_productid_2), f(r.result_productid), f(r.time_stamp);
        f(r.my_productid_lab), f(r.ext1), f(r.ext2), f(r.ext3), f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7);
        f(r.ext8), f(r.ext9);
    }

    bool operator==(const DBMyBreed&) const = default;
};
