#include "device/telephony.h"

#include "app/app.h"

namespace kiv {

void startTelephony(App&, const char*) {}
void shutdownTelephony(App&) {}

}  // namespace kiv
