// The application base: the life-cycle callbacks the platform calls.
#pragma once

#include <string>
#include <vector>

namespace engine {

// The languages the platform reports; the game itself goes by the two-letter code.
enum class LanguageType {
    English,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Dutch,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
    Norwegian,
    Polish,
    Turkish,
    Ukrainian,
    Romanian,
    Bulgarian,
    Other
};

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

    // The platform's own queries, after the callbacks as the platform lays them out; the game
    // overrides none of them.
    virtual LanguageType getCurrentLanguage() const;
    // Two-letter language code, such as "en" or "pt" (the harness sets it).
    virtual std::string getCurrentLanguageCode() const;
    virtual std::string getTargetPlatform() const { return "android"; }
    // The application's version text, such as "1.2.59" (the harness sets it).
    virtual std::string getVersion() const;
    // Nothing is opened here: the URL is recorded (see openedURLs) and the call succeeds.
    virtual bool openURL(const std::string& url);
    // The window changed size (never, headless; kept for the layout of the callbacks).
    virtual void applicationScreenSizeChanged(int newWidth, int newHeight) {}

    static Application* getInstance();
    static void setGLContextAttrs(const GLContextAttrs& a);
    static const GLContextAttrs& getGLContextAttrs();

    // Every URL the game asked to open in this run, in order.
    static const std::vector<std::string>& openedURLs();
    static void clearOpenedURLs();

    static void setLanguageCode(const std::string& code);
    static void setVersion(const std::string& version);
};

}  // namespace engine
