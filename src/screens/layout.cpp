#include "screens/layout.h"

#include "app/app.h"

namespace kiv {

void computeLayoutMetrics(App&) {}
void computeScreenLayout(App&) {}
void composeCurrentView(App&) {}

void frameTick(App& app) {
  if (app.layout.repaintNeeded) {
    app.layout.repaintNeeded = false;
    composeCurrentView(app);
  }
}

}  // namespace kiv
