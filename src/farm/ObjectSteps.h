// The steps the farm objects and the breeding labs take alike: making every object of a kind from
// the application root's lists, and their alerts.
#pragma once

#include <string>

#include "core/GameApplication.h"
#include "engine/log.h"
#include "engine/node.h"

class AlertViewDelegate;

namespace object_steps {

// One object per row of the lists, each on the layer at its depth.
template <class T>
void createAll(engine::Node* layer, size_t rows, const std::string& kind) {
    if (!layer) return;
    for (size_t i = 0; i < rows; ++i) {
        T* object = engine::createWith<T>(static_cast<int>(i));
        if (!object) {
            engine::logLine(kind + ": the object at " + std::to_string(i) + " could not be made");
            continue;
        }
        layer->addChild(object);
        object->setObjectZOrder();
    }
}

// An alert with the buttons "NO" (0) and "YES" (1), or with "OK" alone, answered to the delegate
// under the tag.
void askYesNo(AlertViewDelegate* delegate, const std::string& title, const std::string& message, int tag);
void tell(AlertViewDelegate* delegate, const std::string& title, const std::string& message, int tag);

}  // namespace object_steps
