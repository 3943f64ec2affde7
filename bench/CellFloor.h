// The cells' share of a panel's floor: the nodes of the cells a panel shows, built again with no
// rule of the game behind them, each picture from its file, each text with its font, each
// skeleton from its files. What a panel cannot open without, and nothing more.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/table_view.h"
#include "skeleton/skeleton.h"

namespace cell_floor {

// One node of a cell as the panel built it: its kind and what it was made from.
struct Shape {
    enum class Kind { Plain, Picture, Text, Skeleton } kind = Kind::Plain;
    std::string file;  // the picture's or the skeleton's file; the text for a label
    engine::TTFConfig font;
    bool systemFont = false;
    engine::Size size;
    engine::Vec2 position;
    std::vector<Shape> children;
};

inline Shape shapeOf(const engine::Node* node) {
    Shape shape;
    shape.size = node->getContentSize();
    shape.position = node->getPosition();
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        shape.kind = Shape::Kind::Picture;
        shape.file = sprite->getFileName();
    } else if (const auto* label = dynamic_cast<const engine::Label*>(node)) {
        shape.kind = Shape::Kind::Text;
        shape.file = label->getString();
        shape.font = label->getTTFConfig();
        shape.systemFont = label->isSystemFont();
    } else if (const auto* actor = dynamic_cast<const skeleton::SkeletonAnimation*>(node)) {
        shape.kind = Shape::Kind::Skeleton;
        shape.file = actor->getJsonFile();
        // A skeleton's own bones and slots are its file's work, not nodes of the cell.
        return shape;
    }
    for (const engine::Node* child : node->getChildren())
        shape.children.push_back(shapeOf(child));
    return shape;
}

inline engine::Node* build(const Shape& shape) {
    engine::Node* node = nullptr;
    switch (shape.kind) {
        case Shape::Kind::Picture:
            node = shape.file.empty() ? engine::Sprite::create() : engine::Sprite::create(shape.file);
            break;
        case Shape::Kind::Text:
            node = shape.systemFont ? engine::Label::createWithSystemFont(shape.file, shape.font.fontFilePath,
                                                                          shape.font.fontSize)
                                    : engine::Label::createWithTTF(shape.font, shape.file);
            break;
        case Shape::Kind::Skeleton: {
            std::string atlas = shape.file;
            const size_t dot = atlas.rfind('.');
            atlas = (dot == std::string::npos ? atlas : atlas.substr(0, dot)) + ".atlas";
            node = skeleton::SkeletonAnimation::createWithJsonFile(shape.file, atlas);
            break;
        }
        case Shape::Kind::Plain:
            break;
    }
    if (!node) node = engine::Node::create();
    if (shape.kind == Shape::Kind::Plain) node->setContentSize(shape.size);
    node->setPosition(shape.position);
    for (const Shape& child : shape.children)
        node->addChild(build(child));
    return node;
}

// The cells under `root` (a panel as it opened), in the order the tree holds them.
inline void collectCells(const engine::Node* root, std::vector<Shape>& cells) {
    for (const engine::Node* child : root->getChildren()) {
        if (dynamic_cast<const engine::TableViewCell*>(child))
            cells.push_back(shapeOf(child));
        else
            collectCells(child, cells);
    }
}

// The cells under `root` whose index is not in `seen` yet: the cells a table has built since the
// last call, while it is scrolled one way.
inline void collectNewCells(const engine::Node* root, std::set<ssize_t>& seen, std::vector<Shape>& cells) {
    for (const engine::Node* child : root->getChildren()) {
        if (const auto* cell = dynamic_cast<const engine::TableViewCell*>(child)) {
            if (seen.insert(cell->getIdx()).second) cells.push_back(shapeOf(child));
        } else {
            collectNewCells(child, seen, cells);
        }
    }
}

// The cells built again under one plain node, as a table's container holds them.
inline engine::Node* buildCells(const std::vector<Shape>& cells) {
    engine::Node* container = engine::Node::create();
    for (const Shape& cell : cells)
        container->addChild(build(cell));
    return container;
}

inline int countNodes(const Shape& shape) {
    int n = 1;
    for (const Shape& child : shape.children)
        n += countNodes(child);
    return n;
}

inline int countNodes(const std::vector<Shape>& cells) {
    int n = 0;
    for (const Shape& cell : cells)
        n += countNodes(cell);
    return n;
}

}  // namespace cell_floor
