// The application base: the life-cycle callbacks the platform calls.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    bool multisampling = false;
};

class Application {
  public:
    Application();
    virtual ~Application();

    // Called once the view exists; false stops the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void initGLContextAttrs() {}
    virtual void setAnimationInterval(float interval);

    static Application* getInstance();
    static void setGLContextAttrs(const GLContextAttrs& a);
    static const GLContextAttrs& getGLContextAttrs();

    // Two-letter language code, such as "en" or "pt" (the harness sets it).
    std::string getCurrentLanguageCode() const;
    // The application's version text, such as "1.2.59" (the harness sets it).
    std::string getVersion() const;
    std::string getTargetPlatform() const { return "android"; }
    bool openURL(const std::string& url);

    // Every URL the game asked to open, in order (nothing is opened here).
    static const std::vector<std::string>& openedURLs();
    static void clearOpenedURLs();

    static void setLanguageCode(const std::string& code);
    static void setVersion(const std::string& version);
};

}  // namespace engine
