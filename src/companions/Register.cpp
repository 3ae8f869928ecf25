// View companions, window side: registration of the companion window classes.
#include "Register.h"

#include "MetaphorTransferWindow.h"
#include "MetaphorWindow.h"
#include "ObservationsWindow.h"
#include "RelataWindows.h"
#include "TransferOptionsWindow.h"
#include "TransferWindow.h"
#include "WhatElseWindows.h"
#include "app/names/CompanionWindows.h"
#include "wcl/WindowClasses.h"

namespace corvanth::companions {

// Enters the companion window classes in the window library, each as modeless and under a name
// constant. In every call the template argument is the class to build and the windows:: constant
// is the name it is found by; the two are spelled alike but are separate things. The calls do not
// depend on one another's results.
void registerWindowClasses() {
    using wcl::WindowClasses;
    using wcl::WindowKind;

    // So What, metaphors and modes, metaphor transfer.
    WindowClasses::add<SOWHATFOCUSED>(windows::SOWHATFOCUSED, WindowKind::Modeless);
    WindowClasses::add<SOWHATFUZZY>(windows::SOWHATFUZZY, WindowKind::Modeless);
    WindowClasses::add<METAPHORSFOCUSED>(windows::METAPHORSFOCUSED, WindowKind::Modeless);
    WindowClasses::add<METAPHORSFUZZY>(windows::METAPHORSFUZZY, WindowKind::Modeless);
    // A metaphor window's So What button does not come by this name: it constructs the class
    // directly through MetaphorFamily::makeSoWhat. A change of constructor therefore has to suit
    // both paths.
    WindowClasses::add<METAPHORSFOCUSEDSOWHAT>(windows::METAPHORSFOCUSEDSOWHAT,
                                               WindowKind::Modeless);
    WindowClasses::add<METAPHORSFUZZYSOWHAT>(windows::METAPHORSFUZZYSOWHAT, WindowKind::Modeless);
    // Likewise constructed directly, by MetaphorFamily::makeTransfer.
    WindowClasses::add<METAPHORSFOCUSEDTRANSFER>(windows::METAPHORSFOCUSEDTRANSFER,
                                                 WindowKind::Modeless);
    WindowClasses::add<METAPHORSFUZZYTRANSFER>(windows::METAPHORSFUZZYTRANSFER,
                                               WindowKind::Modeless);

    // Transfer Out.
    WindowClasses::add<TRANSFERFOCUSED>(windows::TRANSFERFOCUSED, WindowKind::Modeless);
    WindowClasses::add<TRANSFERFUZZY>(windows::TRANSFERFUZZY, WindowKind::Modeless);
    WindowClasses::add<TRANSFERFOCUSEDOPTIONS>(windows::TRANSFERFOCUSEDOPTIONS,
                                               WindowKind::Modeless);
    WindowClasses::add<TRANSFERFUZZYOPTIONS>(windows::TRANSFERFUZZYOPTIONS, WindowKind::Modeless);

    // Relata and What Else.
    WindowClasses::add<RELATAFOCUSED>(windows::RELATAFOCUSED, WindowKind::Modeless);
    // A Relata window can end itself in POSTINIT when its list is empty, so code that opens one by
    // name must not count on it staying open.
    WindowClasses::add<RELATAFUZZY>(windows::RELATAFUZZY, WindowKind::Modeless);
    WindowClasses::add<WHATELSEFOCUSED1>(windows::WHATELSEFOCUSED1, WindowKind::Modeless);
    WindowClasses::add<WHATELSEFUZZY1>(windows::WHATELSEFUZZY1, WindowKind::Modeless);
    WindowClasses::add<WHATELSEFOCUSED2>(windows::WHATELSEFOCUSED2, WindowKind::Modeless);
    WindowClasses::add<WHATELSEFUZZY2>(windows::WHATELSEFUZZY2, WindowKind::Modeless);
    WindowClasses::add<WHATELSEFOCUSED3>(windows::WHATELSEFOCUSED3, WindowKind::Modeless);
    WindowClasses::add<WHATELSEFUZZY3>(windows::WHATELSEFUZZY3, WindowKind::Modeless);
}

} // namespace corvanth::companions
