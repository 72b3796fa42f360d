/*
 * Sorts an escaped exception by type by throwing it again, so it must be called inside a catch
 * block; with no exception being handled, the bare throw ends in std::terminate.
 */
#include "LauncherStartup.h"

namespace velmora::launcher {

void ShowStartupException() {
    try {
        throw;
    } catch (const ui::Exception& error) {
        ui::Application().ShowException(error);
    } catch (...) {
        ui::Application().ShowException(ui::Exception(QString()));
    }
}

}  // namespace velmora::launcher
