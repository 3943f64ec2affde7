// The loading scene: a full-screen picture, a line of tips and a filling bar while the data
// load runs on its worker and the island's large images are preloaded one after the other.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/settings.h"
#include "engine/types.h"

namespace engine {
class Label;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace engine
class IslandSceneBuild;

class IntroScene : public engine::Node {
  public:
    IntroScene();
    ~IntroScene() override;
    static engine::Scene* createScene();
    static IntroScene* create();
    static IntroScene* sharedManager();

    void removeFromParentAndCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;
    bool init() override;

    void loadIntroScene();
    void loadProgressBar();
    std::string getStrIntroImage();
    std::string getStrAdviceForIndex();
    void updateAdvice(float dt);
    void updateIntroScene(float dt);
    void callInitializeDataThread(float dt);
    void callInitializeImageThread(float dt);
    void cacheImage(std::string path);
    void callGameNodeLoadComplete();
    // Starts building the island, a part a frame while this scene still shows; the island
    // replaces it, whole, in the frame after its last part.
    void callGameNode();
    void changeIntroScene();

    // Shown in place of the tips when the player's data could not be opened.
    static constexpr const char* kDataErrorText = "Your game data could not be opened.";

    engine::Size winSize;
    int imageIndex = 1;
    std::atomic<bool> imageLoaded{false};
    std::atomic<bool> dataLoaded{false};
    std::atomic<bool> isAnimationComplete{false};

    std::string getTypeName() const override { return "IntroScene"; }

  private:
    void showDataError();
    // One part of the island a frame; the switch once it is whole.
    void buildIslandPart();
    const std::vector<std::string>& allTips() const;

    std::vector<std::string> backgrounds_;
    std::vector<std::string> tips_;
    engine::Sprite* background_ = nullptr;
    engine::Label* tipLabel_ = nullptr;
    engine::ProgressTimer* progressBar_ = nullptr;
    float targetPercentage_ = 0;
    bool switched_ = false;
    bool dataFailed_ = false;
    std::unique_ptr<IslandSceneBuild> islandBuild_;
    // The island's parts set their first keys as they are built (the offers' clocks, today's
    // dragon): one write of the settings file for all of them, once the island shows.
    std::unique_ptr<engine::UserDefault::HeldWrites> islandWrites_;
};
