// What the campaign's panels share: the HUD they open on, the fight tutorial's test, the
// interstitial they offer when a battle's results bring the player back, and the "map,battle"
// index texts of their battle buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class AlertViewDelegate;
class DBMapInfo;
class DBMyMap;
class GameHud;
class StorePanel;

namespace engine {
class Ref;
}

namespace CampaignPanels {

GameHud* hud();
// The first pending goal is a fight goal.
bool fightTutorialRunning();
// With no goal pending, a set interstitialOnReturn is cleared and an interstitial is forced.
void offerInterstitialOnReturn();
// The first row of each id among rows read in key order (the row a read by that id gives).
template <class Row>
std::unordered_map<int, std::unique_ptr<Row>> firstRowOfEach(std::vector<std::unique_ptr<Row>> rows,
                                                             int Row::*id) {
    std::unordered_map<int, std::unique_ptr<Row>> first;
    for (auto& row : rows) {
        const int key = (*row).*id;
        first.try_emplace(key, std::move(row));
    }
    return first;
}
template <class Row>
std::vector<const Row*> pointersTo(const std::vector<Row>& rows) {
    std::vector<const Row*> pointers;
    pointers.reserve(rows.size());
    for (const Row& row : rows)
        pointers.push_back(&row);
    return pointers;
}
// The campaign valleys (map group 1) and their progress rows; a missing row is made with its
// battles' rows (only the first valley unlocked), all in one transaction, read once per table.
void loadMapList(std::vector<std::unique_ptr<DBMapInfo>>& maps,
                 std::vector<std::unique_ptr<DBMyMap>>& myMaps);
// The black strip, 60 scaled points high at half opacity, along the panel's top edge.
void addTopStrip(StorePanel* panel);
// While the fight tutorial runs, a map list hides and starts the tutorial's battle ("0,0") 0.1 s
// after opening.
void startTutorialBattle(StorePanel* panel, const std::function<void(const std::string&)>& startBattle);
// A map list's close: the panel leaves, then the HUD may show an interstitial.
void closeMapList(StorePanel* panel, engine::Ref* sender);
// A notice with one "OK" button.
void showNotice(const std::string& title, const std::string& message, int tag, AlertViewDelegate* delegate);
// Two integers joined by ","; false when the text is not that.
bool readIndices(const std::string& text, int& first, int& second);

}  // namespace CampaignPanels
