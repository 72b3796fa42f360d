#pragma once
// The settings form as the module's entry makes it, shown modally while a test drives it.
#include <functional>

#include "modules/tracing/forms/Bolvent_setting.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::tracing::testing {

// A new settings form, shown modally while `script` runs and freed after; its modal result.
inline ui::TModalResult RunSettingsForm(const std::function<void(TBolventPar&)>& script) {
    TBolventPar* form = new TBolventPar();
    form->FormCreate(form);
    const ui::TModalResult result = ui::testkit::RunModal(*form, [&] { script(*form); });
    form->Free();
    return result;
}

}  // namespace velmora::tracing::testing
