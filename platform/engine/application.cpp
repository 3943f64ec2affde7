#include "engine/application.h"

#include "engine/director.h"
#include "engine/log.h"

namespace engine {
namespace {
Application* gApp = nullptr;
GLContextAttrs gAttrs;
std::string gLanguage = "en";
std::string gVersion = "1.2.59";
std::vector<std::string> gURLs;
}  // namespace

Application::Application() {
    gApp = this;
}

Application::~Application() {
    if (gApp == this) gApp = nullptr;
}

void Application::setAnimationInterval(float interval) {
    Director::getInstance()->setAnimationInterval(interval);
}

Application* Application::getInstance() {
    return gApp;
}
void Application::setGLContextAttrs(const GLContextAttrs& a) {
    gAttrs = a;
}
const GLContextAttrs& Application::getGLContextAttrs() {
    return gAttrs;
}
std::string Application::getCurrentLanguageCode() const {
    return gLanguage;
}
std::string Application::getVersion() const {
    return gVersion;
}
bool Application::openURL(const std::string& url) {
    gURLs.push_back(url);
    log("openURL %s", url.c_str());
    return true;
}
const std::vector<std::string>& Application::openedURLs() {
    return gURLs;
}
void Application::clearOpenedURLs() {
    gURLs.clear();
}
void Application::setLanguageCode(const std::string& code) {
    gLanguage = code;
}
void Application::setVersion(const std::string& version) {
    gVersion = version;
}

}  // namespace engine
