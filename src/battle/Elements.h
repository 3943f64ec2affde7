// The elements of the dragons and the factors of one element hitting another. `Elements` holds the
// element list for the life of the process: names, weights, the average weight of a dragon's
// elements, the rarity names, and the three dragon products of a generated opponent team.
//
// The opponent team aims at a total element weight that grows with the battle id: every ordered
// triple of elements whose weights sum to just below the target qualifies, and after three passes
// that find nothing the target starts again at 3.6 and falls. Data that no target can ever meet
// (every triple heavier than the falling target, or no elements at all) does not make the search
// run forever: it stops and takes the lightest triples, or answers no team. Such data is logged once
// when the list is loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBMapInfo;
class DBBattleInfo;
class DBProduct;

// A row of the shipped table elements.
class DBElements {
  public:
    DBElements() = default;
    explicit DBElements(int elementId);

    // A missing row gives id 0, weight 0.0 and "0" texts.
    static std::unique_ptr<DBElements> create(int elementId);
    // One row per id of the table, in the order the table returns them; empty when unreadable.
    static std::vector<std::unique_ptr<DBElements>> loadAllElements();

    int elementid = 0;
    std::string element_name;
    int element_order = 0;  // kept; nothing depends on it
    double weight = 0.0;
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
        f(r.elementid), f(r.element_name), f(r.element_order), f(r.weight), f(r.ext1), f(r.ext2), f(r.ext3);
        f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }
};

// A row of the shipped table element_factor: the damage multiplier of one element hitting another.
class DBElementFactor {
  public:
    DBElementFactor() = default;
    DBElementFactor(int hitting, int hit);

    // A missing row gives row id 0, factor 0.0 and "0" texts.
    static std::unique_ptr<DBElementFactor> create(int hitting, int hit);

    int element_factorid = 0;  // 0 marks a missing row
    int elementid1 = 0;        // the hitting element
    int elementid2 = 0;        // the element that is hit
    double factor = 0.0;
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
        f(r.element_factorid), f(r.elementid1), f(r.elementid2), f(r.factor), f(r.ext1), f(r.ext2);
        f(r.ext3), f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }
};

class Elements {
  public:
    // The process-wide list, loaded on first use.
    static Elements* sharedManager();
    // A further object with its own loaded list; the caller owns it.
    static std::unique_ptr<Elements> create();
    // Loads the list again; always true.
    bool init();
    // Ends the shared object; the next sharedManager() loads a new one.
    static void removeElements();

    // The row of the element (owned here), or null for an id of 0 or below or one not in the list.
    const DBElements* elementForElementId(int elementId) const;
    // The element's weight; 1.0 for an id of 0 or below or one not in the list.
    double factorForElement(int elementId) const;
    // The average weight of the element and the comma-separated further elements.
    double factorForElement(int elementId, const std::string& extraElements) const;

    // Three dragon product ids for a generated opponent team of the battle (the map plays no
    // part). A slot whose element has no dragon takes one of element 2; without that either, the
    // slot is left out. No elements give an empty list.
    static std::vector<int> getProductList(const DBMapInfo* map, const DBBattleInfo* battle);

    // "uncommon" 2, "rare" 3, "epic" 4, "legendary" 5, "common" for anything else.
    static std::string getNameForRarity(int rarity);
    static std::string getNameForRarity(const DBProduct* product);

    const std::vector<std::unique_ptr<DBElements>>& elements() const { return elements_; }

  private:
    void logDataBreaches() const;

    std::vector<std::unique_ptr<DBElements>> elements_;
};
