/*
 * Loads the element rows, answers weight questions from them and draws opponent teams. A team
 * starts from the battle id, which sets a target weight; element triples in a narrow band below it
 * are collected, one is drawn, and each of its elements is turned into a random dragon. The
 * drawing uses the shared list, loading it if needed, even when other objects exist. Row pointers
 * handed out stay valid only until their list is loaded again or its owner is destroyed.
 */
#include "battle/Elements.h"

#include <cmath>
#include <limits>

#include "battle/DBBattleInfo.h"
#include "battle/EntryText.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "engine/log.h"
#include "engine/random.h"

namespace {

constexpr double kRestartTarget = 3.6;
constexpr int kFallbackElement = 2;
// After the restart at 3.6 the target falls by 0.1 a pass; a thousand passes take it far below any
// sum that sensible weights make, and bound the search when the weights are not sensible.
constexpr int kMostFallingPasses = 1000;

// The one place that holds the shared object: sharedManager fills it, while removeElements and the
// restart hook empty it. A pointer kept across either of those dangles.
std::unique_ptr<Elements>& sharedSlot() {
    static std::unique_ptr<Elements> elements;
    static bool armed = false;
    db::clearAtRestart(armed, "Elements", [] { elements.reset(); });
    return elements;
}

struct Triple {
    size_t e1, e2, e3;
};

}  // namespace

DBElements::DBElements(int elementId) {
    db::readById(*this, db::referenceDatabase(), "select * from elements where elementid=?", elementId,
                 db::Failure::PrepareQuoted);
}

std::unique_ptr<DBElements> DBElements::create(int elementId) {
    return std::make_unique<DBElements>(elementId);
}

std::vector<std::unique_ptr<DBElements>> DBElements::loadAllElements() {
    return db::loadRows<DBElements>(db::loadIds(db::referenceDatabase(), "SELECT elementid FROM elements"));
}

DBElementFactor::DBElementFactor(int hitting, int hit) {
    db::Statement s(db::referenceDatabase(),
                    "select * from element_factor where (elementid1=? AND elementid2=?)");
    if (!s.prepared()) {
        db::printFailure(db::Failure::PrepareQuoted, db::referenceDatabase());
    } else {
        s.bind(1, hitting);
        s.bind(2, hit);
        if (s.stepRow()) {
            db::readRow(*this, s);
            return;
        }
    }
    // Reached both when the statement cannot be prepared and when no row matches, so callers see
    // the same zero row in either case.
    db::setMissingRow(*this);
}

std::unique_ptr<DBElementFactor> DBElementFactor::create(int hitting, int hit) {
    return std::make_unique<DBElementFactor>(hitting, hit);
}

Elements* Elements::sharedManager() {
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_unique<Elements>();
        slot->init();
        // Only the shared list is checked; create() loads its list without this log.
        slot->logDataBreaches();
    }
    return slot.get();
}

std::unique_ptr<Elements> Elements::create() {
    auto elements = std::make_unique<Elements>();
    elements->init();
    return elements;
}

bool Elements::init() {
    elements_ = DBElements::loadAllElements();
    return true;
}

void Elements::removeElements() {
    sharedSlot().reset();
}

void Elements::logDataBreaches() const {
    if (elements_.empty()) {
        engine::log("Elements: no elements; generated opponent teams stay empty");
        return;
    }
    double lightest = std::numeric_limits<double>::infinity();
    for (const auto& element : elements_)
        lightest = std::min(lightest, element->weight);
    // One element may fill all three places, so three times the lightest weight is the smallest
    // possible sum. A lightest weight of 1.3 gives 3.9 and is logged.
    if (!(3 * lightest <= kRestartTarget))
        engine::log("Elements: no three elements weigh %.2f or less; low battles take the lightest three",
                    kRestartTarget);
}

const DBElements* Elements::elementForElementId(int elementId) const {
    if (elementId <= 0) return nullptr;
    for (const auto& element : elements_)
        if (element->elementid == elementId) return element.get();
    return nullptr;
}

double Elements::factorForElement(int elementId) const {
    const DBElements* element = elementForElementId(elementId);
    return element ? element->weight : 1.0;
}

double Elements::factorForElement(int elementId, const std::string& extraElements) const {
    const auto parts = GameApplication::componentSeparatedByString(extraElements, ",");
    double sum = factorForElement(elementId);
    for (const auto& part : parts)
        sum += factorForElement(battle::partNumber(part, "list of elements"));
    // Weight 1.2 with two further elements of 1.5 and 1.8 gives 4.5 / 3 = 1.5. A part that names
    // no listed element adds 1.0 and still counts in the divisor.
    return sum / static_cast<double>(parts.size() + 1);
}

std::vector<int> Elements::getProductList(const DBMapInfo*, const DBBattleInfo* battle) {
    Elements* shared = sharedManager();
    const auto& list = shared->elements_;
    std::vector<int> products;
    if (list.empty()) return products;
    const size_t n = list.size();

    const int battleId = battle ? battle->battleid : 0;
    // The target grows by 0.02 per battle id: battle 27 gives 3.32, a null battle (id 0) 2.78. The
    // cap is three times the weight of the last row in the list, so the order in which the rows
    // are loaded matters here.
    const double d = std::min(3.0 + 0.02 * (battleId - 11), 3 * list.back()->weight);
    // Cuts the target down to one decimal: 3.32 becomes 33.2, then 33, then 3.3.
    double t = static_cast<double>(std::floor(static_cast<float>(d * 10)) / 10.0f);

    // Sums are rounded to float like the bounds they are compared with. In double, 1.1 three times
    // gives slightly more than 3.3 and would miss a target of 3.3.
    auto sumOf = [&](const Triple& x) {
        return static_cast<float>(list[x.e1]->weight + list[x.e2]->weight + list[x.e3]->weight);
    };
    // Visits ordered triples with repeats, n * n * n in all. Three different elements therefore
    // come up in six orders and three equal ones once, which makes mixed teams likelier in the
    // draw.
    auto eachTriple = [&](auto&& visit) {
        for (size_t e1 = 0; e1 < n; ++e1)
            for (size_t e2 = 0; e2 < n; ++e2)
                for (size_t e3 = 0; e3 < n; ++e3)
                    visit(Triple{e1, e2, e3});
    };
    double smallest = std::numeric_limits<double>::infinity();
    eachTriple([&](const Triple& x) {
        const double s = list[x.e1]->weight + list[x.e2]->weight + list[x.e3]->weight;
        if (s < smallest) smallest = s;
    });

    std::vector<Triple> found;
    for (int emptyPasses = 0;;) {
        const float high = static_cast<float>(t);
        const float low = static_cast<float>(t - static_cast<double>(0.1f));
        eachTriple([&](const Triple& x) {
            const float s = sumOf(x);
            // Both ends belong to the band: a target of 3.3 accepts sums from 3.2 to 3.3.
            if (low <= s && s <= high) found.push_back(x);
        });
        if (!found.empty()) break;
        ++emptyPasses;
        // A start at 3.3 tries 3.3, 3.2 and 3.1, then 3.6, 3.5 and so on. The give-up test waits
        // for the third empty pass because the restart can raise the target again.
        t = emptyPasses == 3 ? kRestartTarget : t - 0.1;
        // No falling target can reach a triple any more: the lightest ones are the nearest.
        if (emptyPasses >= 3 && (!(t >= smallest - 0.1) || emptyPasses > 3 + kMostFallingPasses)) {
            const float lightest = static_cast<float>(smallest);
            eachTriple([&](const Triple& x) {
                // Exact equality works because both sides add the same weights in the same order
                // before rounding, so the triple that set the minimum matches itself.
                if (sumOf(x) == lightest) found.push_back(x);
            });
            break;
        }
    }
    // Still empty when no sum compared below infinity, as with weights that are not numbers; the
    // draw below would then divide by zero.
    if (found.empty()) return products;

    const Triple chosen = found[engine::arc4random() % found.size()];
    for (size_t position : {chosen.e1, chosen.e2, chosen.e3}) {
        auto dragons = DBProduct::elementaLALLProducts(list[position]->elementid);
        if (dragons.empty()) dragons = DBProduct::elementaLALLProducts(kFallbackElement);
        if (dragons.empty()) {
            engine::log("Elements: no dragon of element %d nor of element %d; the opponent slot is left out",
                        list[position]->elementid, kFallbackElement);
            // The result can thus hold fewer than three ids, and later ones move up, so an index
            // in it is not always the place in the triple.
            continue;
        }
        products.push_back(dragons[engine::arc4random() % dragons.size()]->productid);
    }
    return products;
}

std::string Elements::getNameForRarity(int rarity) {
    switch (rarity) {
        case 2:
            return "uncommon";
        case 3:
            return "rare";
        case 4:
            return "epic";
        case 5:
            return "legendary";
        default:
            return "common";
    }
}

std::string Elements::getNameForRarity(const DBProduct* product) {
    // A null product counts as rarity 0 and is therefore "common".
    return getNameForRarity(product ? db::leadingInt(product->rarity) : 0);
}
