// What the island layer asks, while it places and grants objects, of the kinds of object and the
// offers whose own code installs the answer: the live farms, production buildings, decorations,
// nurseries, breeding labs and other objects, the dragons in the habitats and the habitats'
// highlights, and today's and the campaign offer.
//
// Rules it keeps:
// - Each answer is installed by the code it belongs to; an answer nobody installed yet is "nothing"
//   (no object, no breeding, an unchanged price) and is logged, so a grant still writes its rows
//   and the object shows from the next start on.
// - Habitats and obstacles are made by the layer itself and never asked here.
#pragma once

#include <functional>
#include <set>
#include <string>

class Objects;

struct GameNodeHooks {
    // The live object of the entry at `index` of a main category's lists (1 farm, 2 production
    // building, 8 decoration, 11 nursery, 12 breeding lab, any other but 3, 5 and 9 an "other"
    // object); the layer adds it and gives it its depth.
    std::function<Objects*(int mainCategory, int index)> createObject;
    // Makes `maker` the answer of createObject for one main category, once; the other categories
    // keep the answer they had.
    void answerCategory(int mainCategory, std::function<Objects*(int index)> maker);

    // The nursery at `nurseryIndex` takes the egg at `eggIndex` of the egg lists; `newEgg` marks it
    // as a new egg.
    std::function<void(int nurseryIndex, int eggIndex, bool newEgg)> addEggToNursery;
    // Inside the step that stores a dragon placed from the nursery at that index: the nursery's
    // hatched egg leaves the player's database with it.
    std::function<void(int nurseryIndex)> deleteEggFromNursery;
    // Once that step is stored: the nursery at that index shows its hatched dragon gone.
    std::function<void(int nurseryIndex)> removeProductFromNursery;
    // Every nursery drops its highlight.
    std::function<void()> resetAllPossibleNursery;

    // The dragon at `dragonIndex` of the dragon lists is made (invisible) and the habitat at
    // `habitatIndex` takes it.
    std::function<void(int habitatIndex, int dragonIndex)> addDragonToHabitat;
    // Highlights every habitat that can take the pending dragon; the number highlighted.
    std::function<int()> setAllPossibleProHabitat;
    // Every habitat drops its highlight.
    std::function<void()> resetAllPossibleProHabitat;

    // The index in the application root's active breedings of the breeding the lab at `labIndex`
    // shows; -1 when none.
    std::function<int(int labIndex)> getActiveBreedIndex;
    // The lab at that index shows its breeding state again.
    std::function<void(int labIndex)> showBreedAction;

    // Today's offer's reduced price (a cost text).
    std::function<std::string()> todaysOfferReducePrice;
    std::function<void()> completeTodaysOffer;
    // Inside the step that stores the offer's dragon: the day's offer is recorded as taken with it.
    std::function<void()> recordTodaysOffer;
    std::function<void()> completeCampaignOffer;

    // The one set of answers of the process.
    static GameNodeHooks& shared();

  private:
    std::set<int> answeredCategories_;
};
