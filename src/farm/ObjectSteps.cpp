/*
 * Builds the two kinds of alert from one pattern: the buttons go in by number, NO before YES, and
 * the tag is set before show, so the delegate's answer can be matched to its question.
 */
#include "farm/ObjectSteps.h"

#include "ui/AlertView.h"

namespace object_steps {

void askYesNo(AlertViewDelegate* delegate, const std::string& title, const std::string& message, int tag) {
    AlertView* alert = AlertView::create(title, message, delegate);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = tag;
    alert->show();
}

void tell(AlertViewDelegate* delegate, const std::string& title, const std::string& message, int tag) {
    AlertView* alert = AlertView::create(title, message, delegate);
    alert->addButtonWithTitle("OK");
    alert->alertTag = tag;
    alert->show();
}

}  // namespace object_steps
