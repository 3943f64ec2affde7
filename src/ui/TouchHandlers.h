// Binds a node's own touch handlers to a one-by-one listener at the node's place in the scene
// graph, so that the node drawn on top hears a touch first.
#pragma once

#include "engine/director.h"
#include "engine/event.h"

namespace UiTouch {

template <class T>
void listen(T* node, bool swallow, bool (T::*began)(engine::Touch*, engine::Event*),
            void (T::*moved)(engine::Touch*, engine::Event*),
            void (T::*ended)(engine::Touch*, engine::Event*),
            void (T::*cancelled)(engine::Touch*, engine::Event*)) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [node, began](engine::Touch* t, engine::Event* e) {
        return (node->*began)(t, e);
    };
    listener->onTouchMoved = [node, moved](engine::Touch* t, engine::Event* e) { (node->*moved)(t, e); };
    listener->onTouchEnded = [node, ended](engine::Touch* t, engine::Event* e) { (node->*ended)(t, e); };
    listener->onTouchCancelled = [node, cancelled](engine::Touch* t, engine::Event* e) {
        (node->*cancelled)(t, e);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  node);
}

}  // namespace UiTouch
