// The program: the registration of every subsystem.
//
// Each subsystem above the application frame that has window classes offers
// corvanth::<subsystem>::registerWindowClasses() in <subsystem>/Register.h. This folder is the
// one place that links them all.
#include "Subsystems.h"

#include "app/Register.h"
#include "browsercontrol/Registration.h"

#include "companions/Register.h"
#include "views/Register.h"
#include "webmode/Register.h"

namespace corvanth::program {

void registerEverySubsystem() {
    app::registerWindowClasses();
    views::registerWindowClasses();
    companions::registerWindowClasses();
    webmode::registerWindowClasses();
    browsercontrol::registerControls();
}

} // namespace corvanth::program
