// The slider, the text field and the clipping rectangle.
#include <string>
#include <vector>

#include "engine/clipping_node.h"
#include "engine/slider.h"
#include "engine/sprite.h"
#include "engine/text_field.h"
#include "widgets_env.h"

namespace widgets_test {
namespace {

using engine::ClippingNode;
using engine::Rect;
using engine::Size;
using engine::Slider;
using engine::TextField;
using engine::Vec2;

class SliderTest : public WidgetTest {
  protected:
    // The volume slider as the settings panel builds it: stood up at -90 degrees.
    Slider* makeSlider() {
        auto* s = Slider::create(writePng("volume-slider-background.png", 200, 20),
                                 writePng("volume-progress-bar.png", 200, 20),
                                 writePng("volume-slider-handle.png", 30, 30));
        s->setPosition(Vec2(500, 400));
        s->setRotation(-90);
        s->setValueChangedHandler([this](engine::Ref* sender, int event) {
            senders.push_back(sender);
            events.push_back(event);
            values.push_back(static_cast<Slider*>(sender)->getValue());
        });
        scene_->addChild(s);
        return s;
    }
    std::vector<engine::Ref*> senders;
    std::vector<int> events;
    std::vector<float> values;
};

TEST_F(SliderTest, SetValueClampsAndFiresTheValueChangedEvent) {
    Slider* s = makeSlider();
    EXPECT_EQ(s->getContentSize(), Size(200, 20));
    s->setValue(0.25f);
    s->setValue(1.7f);
    s->setValue(-1);
    s->setValue(0);  // the same value fires again: the game's trigger for its own handler
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1, 0, 0}));
    EXPECT_EQ(events, (std::vector<int>(4, Slider::kEventValueChanged)));
    EXPECT_EQ(senders, (std::vector<engine::Ref*>(4, s)));
    s->setValue(0.25f);
    // The bar shows the left quarter of its picture and the handle sits at the value.
    EXPECT_EQ(s->getProgressSprite()->getContentSize(), Size(50, 20));
    EXPECT_EQ(s->getHandleSprite()->getPosition(), Vec2(50, 10));
}

TEST_F(SliderTest, DragAlongTheRotatedTrackSetsTheValue) {
    Slider* s = makeSlider();
    // At -90 the track runs upwards: its minimum at the bottom (y 300), its maximum at the top.
    EXPECT_TRUE(press(Vec2(500, 400)));
    EXPECT_NEAR(s->getValue(), 0.5f, 1e-4);
    move(Vec2(502, 450));
    EXPECT_NEAR(s->getValue(), 0.75f, 1e-4);
    move(Vec2(500, 900));  // beyond the end
    EXPECT_FLOAT_EQ(s->getValue(), 1);
    release(Vec2(500, 900));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(values.back(), 1);
    // Beside the track nothing is pressed.
    EXPECT_FALSE(press(Vec2(600, 400), 1));
}

class TextFieldTest : public WidgetTest {
  protected:
    TextField* makeField() {
        auto* f = TextField::create("Enter Promo", "fonts/Verdana Bold.ttf", 16);
        f->setCursorChar('|');
        f->setCursorEnabled(true);
        f->setPosition(Vec2(500, 400));
        f->setEventHandler([this](engine::Ref*, TextField::EventType e) {
            static const char* names[] = {"attach", "detach", "insert", "delete"};
            log.push_back(names[static_cast<int>(e)]);
        });
        scene_->addChild(f);
        return f;
    }
    std::vector<std::string> log;
};

TEST_F(TextFieldTest, TypingGoesInOnlyWhileAttached) {
    TextField* f = makeField();
    EXPECT_EQ(f->getDisplayedText(), "Enter Promo");
    EXPECT_TRUE(f->isShowingPlaceHolder());
    EXPECT_FALSE(f->insertText("x"));
    EXPECT_FALSE(f->deleteBackward());
    EXPECT_TRUE(log.empty());

    EXPECT_TRUE(f->attachWithIME());
    EXPECT_EQ(f->getDisplayedText(), "|");
    EXPECT_TRUE(f->insertText("Caf"));
    EXPECT_TRUE(f->insertText("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x89"));  // é, €, a dragon
    EXPECT_EQ(f->getString(), "Caf\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x89");
    // The label metric: 7 characters with the cursor, 0.5 x 16 each; 1.2 x 16 high.
    EXPECT_EQ(f->getContentSize(), Size(56, 19.2f));
    for (const char* left : {"Caf\xC3\xA9\xE2\x82\xAC", "Caf\xC3\xA9", "Caf", "Ca"}) {
        EXPECT_TRUE(f->deleteBackward());
        EXPECT_EQ(f->getString(), left);
    }
    EXPECT_TRUE(f->detachWithIME());
    EXPECT_EQ(f->getDisplayedText(), "Ca");
    EXPECT_FALSE(f->insertText("t"));
    EXPECT_EQ(f->getString(), "Ca");
    EXPECT_EQ(log, (std::vector<std::string>{"attach", "insert", "insert", "delete", "delete", "delete",
                                             "delete", "detach"}));
}

TEST_F(TextFieldTest, TheReturnKeyAndAnotherFieldCloseTheKeyboard) {
    TextField* a = makeField();
    a->attachWithIME();
    a->insertText("AB\nC");
    EXPECT_EQ(a->getString(), "AB");
    EXPECT_FALSE(a->isAttached());
    EXPECT_EQ(TextField::getAttachedField(), nullptr);

    TextField* b = makeField();
    a->attachWithIME();
    b->attachWithIME();
    EXPECT_FALSE(a->isAttached());
    EXPECT_EQ(TextField::getAttachedField(), b);
    EXPECT_EQ(log, (std::vector<std::string>{"attach", "insert", "detach", "attach", "detach", "attach"}));
    // Leaving the scene lets go without an event.
    b->removeFromParent();
    EXPECT_EQ(TextField::getAttachedField(), nullptr);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(TextFieldTest, WithTouchOnATapOpensTheKeyboardAndATapElsewhereClosesIt) {
    TextField* f = TextField::create("name", Size(200, 40), engine::TextHAlignment::Center, "f.ttf", 25);
    f->setPosition(Vec2(500, 400));
    scene_->addChild(f);
    EXPECT_FALSE(press(Vec2(500, 400)));  // touch is off until enabled
    release(Vec2(500, 400));
    f->setTouchEnabled(true);
    EXPECT_TRUE(press(Vec2(550, 410)));
    release(Vec2(550, 410));
    EXPECT_TRUE(f->isAttached());
    EXPECT_FALSE(press(Vec2(100, 100)));
    release(Vec2(100, 100));
    EXPECT_FALSE(f->isAttached());
}

class ClippingNodeTest : public WidgetTest {};

TEST_F(ClippingNodeTest, TheRectangleLiesInTheNodesOwnSpace) {
    // As the carousel makes it: centred on its own origin, anchor (0.5, 0.5), at a position.
    auto* clip = ClippingNode::create(Rect(-100, -50, 200, 100));
    clip->setAnchorPoint(Vec2(0.5f, 0.5f));
    clip->setPosition(Vec2(500, 400));
    scene_->addChild(clip);
    EXPECT_EQ(clip->getClippingRectInWorld(), Rect(400, 350, 200, 100));
    struct Case {
        Vec2 world;
        bool inside;
    };
    for (Case c :
         {Case{{500, 400}, true}, Case{{401, 351}, true}, Case{{399, 400}, false}, Case{{500, 451}, false}}) {
        EXPECT_EQ(clip->isPointInsideClip(c.world), c.inside) << c.world.x << "," << c.world.y;
    }
    EXPECT_EQ(clip->describe(), "clip=(-100,-50,200,100)");

    // A stencil's bounding box is the clip.
    auto* stencil = engine::Sprite::create(writePng("mask.png", 40, 20));
    stencil->setPosition(Vec2(10, 0));
    clip->setStencil(stencil);
    EXPECT_EQ(clip->getClippingRegion(), Rect(-10, -10, 40, 20));
    EXPECT_TRUE(clip->isPointInsideClip(Vec2(525, 405)));
    EXPECT_FALSE(clip->isPointInsideClip(Vec2(485, 400)));
}

}  // namespace
}  // namespace widgets_test
