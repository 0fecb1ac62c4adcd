// Offers to start the patch again as administrator when the system refused to open the target
// for want of rights. Portable: what it asks of the system and of the user comes in a record, the
// system's own in the program (elevation_services.cpp), stand-ins in tests.
#pragma once
#include <string>

#include "patch/file_error.h"
#include "platform/process.h"

struct ElevationServices {
    platform::AdministratorRights (*rights)();
    // Asks a question with the buttons Yes and No; true for Yes.
    bool (*askYesNo)(const std::string& question);
    void (*tell)(const std::string& message);
    // Starts the program again as administrator with `parameters`; the reason on Failed.
    platform::Start (*restart)(const std::string& parameters, std::string& reason);
};

enum class ElevationOffer {
    NotMade,    // not refused for want of rights, or no way to get them: report the error
    Declined,   // the user answered No, or refused the system's prompt, or the start failed
    Restarted,  // the program runs again as administrator: this window closes
};

// Returns "X cannot be changed without administrator rights. Start the patch again as
// administrator?"
std::string RestartQuestion(const std::string& target);

// Acts on `status`, the outcome of opening `target` for writing: when the system refused it for
// want of rights, this program runs without them and the system can give them, asks the user, and
// on Yes starts the program again as administrator for the target, to begin once `self` has ended.
// Makes no offer for a program that was itself started again so (`restarted`): its rights were all
// the system gave. Tells a start that fails, naming the reason.
ElevationOffer OfferElevation(const patch::Status& status, const std::string& target, bool restarted,
                              const platform::ProcessId& self, const ElevationServices& services);
