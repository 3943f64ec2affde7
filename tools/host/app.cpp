// The application velk-host launches. Until the game's own application is built, a small demo
// scene of the stand-in runs instead.
#include <memory>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "host/host.h"

namespace host {
namespace {

class DemoApplication : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override {
        auto* d = engine::Director::getInstance();
        engine::log("demo: launch %.0fx%.0f", d->getWinSize().width, d->getWinSize().height);
        auto* scene = engine::Scene::create();
        scene->setName("DemoScene");
        auto* ticker = engine::Node::create();
        ticker->setName("ticker");
        scene->addChild(ticker);
        auto count = std::make_shared<int>(0);
        ticker->schedule([count](float) { engine::log("demo: tick %d", ++*count); }, 1.0f, "tick");
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
};

}  // namespace

void registerApplication() {
    harness::Harness::setDefaultAppFactory([] { return std::make_unique<DemoApplication>(); });
}

}  // namespace host
