// What a panel that sells for real money implements: it credits the product that was bought.
#pragma once

#include <string>

class InAppDelegate {
  public:
    virtual ~InAppDelegate() = default;
    virtual void provideContent(const std::string& productId) { (void)productId; }
};
