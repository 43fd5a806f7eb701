/*
 * Hands each help request to the installed viewer, or keeps it as the last request when none is
 * installed.
 */
#include "support/help_viewer.h"

#include <utility>

namespace tavlin {

namespace {

THelpViewer& InstalledViewer() {
  static THelpViewer viewer;
  return viewer;
}

std::optional<THelpRequest>& LastRequest() {
  static std::optional<THelpRequest> request;
  return request;
}

}  // namespace

THelpViewer SetHelpViewer(THelpViewer viewer) {
  return std::exchange(InstalledViewer(), std::move(viewer));
}

void ShowHelp(const THelpRequest& request) {
  // Calling a copy keeps the running viewer alive even if it installs another one meanwhile.
  const THelpViewer viewer = InstalledViewer();
  if (viewer)
    viewer(request);
  else
    LastRequest() = request;
}

void ShowHelpContext(int32_t context) {
  THelpRequest request;
  request.Context = context;
  ShowHelp(request);
}

std::optional<THelpRequest> LastHelpRequest() {
  return LastRequest();
}

}  // namespace tavlin
