// The steps the farm objects and the breeding labs take alike: making every object of a kind from
// the application root's lists, reading their rows there, leaving the island, and the tutorial
// and spending reports.
#pragma once

#include <string>

#include "core/GameApplication.h"
#include "engine/log.h"
#include "engine/node.h"

class DBMyProduct;
class DBProduct;
class AlertViewDelegate;
class Objects;

namespace engine {
class Sprite;
}  // namespace engine

namespace object_steps {

// The object of the lists' entry at that index; null (and the object released) when its init fails.
template <class T>
T* create(int index) {
    auto* object = new T();
    if (!object->init(index)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// One object per row of the lists, each on the layer at its depth.
template <class T>
void createAll(engine::Node* layer, size_t rows, const std::string& kind) {
    if (!layer) return;
    for (size_t i = 0; i < rows; ++i) {
        T* object = create<T>(static_cast<int>(i));
        if (!object) {
            engine::logLine(kind + ": the object at " + std::to_string(i) + " could not be made");
            continue;
        }
        layer->addChild(object);
        object->setObjectZOrder();
    }
}

// The row at the index; null when the index is outside the list.
template <class Row>
Row* rowAt(const RowList<Row>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

// The object takes over the catalogue row's identity and stands on the row's tiles, its
// footprint's two sizes swapped when `rotated`.
void takeRows(Objects* object, const DBMyProduct* row, const DBProduct* product, bool rotated);
// The object's picture at the screen's scale, centred in the object, whose width follows the
// footprint on the map and whose height the picture; it becomes the object's main picture.
engine::Sprite* addPicture(Objects* object, const std::string& image);

// Takes the object off the island: its tiles freed, its row deleted, its entries out of the
// three lists of its kind, the selection ended.
void removeFromIsland(Objects* object, RowList<DBMyProduct>& owned, RowList<DBProduct>& catalogue);
// Pays the catalogue row's sell reward and takes the object off the island, in one transaction.
void sellFromIsland(Objects* object, RowList<DBMyProduct>& owned, RowList<DBProduct>& catalogue);

// An alert with the buttons "NO" (0) and "YES" (1), or with "OK" alone, answered to the delegate
// under the tag.
void askYesNo(AlertViewDelegate* delegate, const std::string& title, const std::string& message, int tag);
void tell(AlertViewDelegate* delegate, const std::string& title, const std::string& message, int tag);

// The type of the first pending tutorial goal; 0 when none is pending.
int tutorialType();
bool tutorialPending();
// With no tutorial pending, the guidance arrow that the goal list put up comes down.
void takeDownAssistArrow();
// "gae" + the capitalised name of the resource + "Spent", for what was bought and the amount.
void reportSpent(int type, int amount, const std::string& what, const std::string& name, int id);
// The first item of a price: its type and amount; false when the text has no two numbers.
bool firstItem(const std::string& price, int& type, int& amount);

}  // namespace object_steps
