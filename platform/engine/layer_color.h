// A plain coloured rectangle: dim covers, skies, panel backgrounds.
#pragma once

#include "engine/scene.h"

namespace engine {

class LayerColor : public Layer {
  public:
    // Without a size the layer covers the window.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    // The colour with the opacity as its alpha.
    Color4B getColor4B() const { return Color4B(color_, opacity_); }

    std::string getTypeName() const override { return "LayerColor"; }
    std::string describe() const override;
};

}  // namespace engine
