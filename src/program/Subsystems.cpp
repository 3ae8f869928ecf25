// The program: the registration of every subsystem.
//
// Each subsystem above the application frame that has window classes offers
// corvanth::<subsystem>::registerWindowClasses() in <subsystem>/Register.h; the build links the
// subsystems that exist and defines CORVANTH_HAVE_<SUBSYSTEM> for them. (The definition, not a
// look for the header, decides: a change of definitions rebuilds this file, a new header would
// not.) This folder is the one place that links them all.
#include "Subsystems.h"

#include "app/Register.h"
#include "browser/Registration.h"

#ifdef CORVANTH_HAVE_VIEWS
#include "views/Register.h"
#endif
#ifdef CORVANTH_HAVE_COMPANIONS
#include "companions/Register.h"
#endif
#ifdef CORVANTH_HAVE_WEB
#include "web/Register.h"
#endif

namespace corvanth::program {

void registerEverySubsystem() {
    app::registerWindowClasses();
#ifdef CORVANTH_HAVE_VIEWS
    views::registerWindowClasses();
#endif
#ifdef CORVANTH_HAVE_COMPANIONS
    companions::registerWindowClasses();
#endif
#ifdef CORVANTH_HAVE_WEB
    web::registerWindowClasses();
#endif
    browser::registerControls();
}

} // namespace corvanth::program
