// Application and device services of the Java part's application manager, and the fixed
// answers of this platform to the tracking-permission questions.
#pragma once

#include <string>

class ApplicationWrapper {
  public:
    ApplicationWrapper() = default;
    virtual ~ApplicationWrapper() = default;

    static ApplicationWrapper* sharedManager();
    // A further instance; the caller owns it.
    static ApplicationWrapper* create();
    virtual bool init() { return true; }

    // Empty text when the Java side does not answer.
    std::string getBundleId();
    std::string getDeviceUDID();
    void setUserIdentifier(const std::string& id);
    // A diagnostic pair the Java side attaches to its reports.
    void setString(const std::string& key, const std::string& value);
    bool isConnectedToInternet();
    std::string getDeviceOSVersion();
    void log(const std::string& tag, const std::string& message);
    std::string getDeviceName();
    void setUserEmail(const std::string& email);
    void setUserName(const std::string& name);
    void inAppReview();

    // Nothing to do on this platform.
    void showPopUpRate() {}
    void openUrl(const std::string& url) {}
    // Nothing is asked on this platform; each writes a trace line.
    void requestTrackingAuthorization();
    void showNativeAlert(const std::string& title, const std::string& message);
    void didTrackingAuthorized(bool authorized) {}
    // Tracking is never asked for here: it counts as authorised, and the consent question is
    // never put because nothing is undetermined.
    bool isAuthorized() const { return true; }
    bool isDenied() const { return false; }
    bool isRestricted() const { return false; }
    bool isNotDetermined() const { return false; }
    bool shouldTrackingRequest() const { return false; }
};
