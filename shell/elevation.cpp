#include "shell/elevation.h"

#include "messages/messages.h"
#include "platform/file.h"
#include "shell/command_line.h"

std::string RestartQuestion(const std::string& target) {
    return messages::needsAdministratorText(target) + " Start the patch again as administrator?";
}

ElevationOffer OfferElevation(const patch::Status& status, const std::string& target, bool restarted,
                              const platform::ProcessId& self, const ElevationServices& services) {
    const patch::FileError& error = status.error;
    if (status.kind != patch::Status::Kind::FileError || error.action != patch::FileAction::Open ||
        error.path != target || !platform::refusedForRights(error.code, target.c_str()) || restarted)
        return ElevationOffer::NotMade;
    platform::AdministratorRights rights = services.rights();
    if (rights.elevated || !rights.canElevate) return ElevationOffer::NotMade;

    if (!services.askYesNo(RestartQuestion(target))) return ElevationOffer::Declined;
    std::string reason;
    switch (services.restart(RestartParameters(target, self), reason)) {
    case platform::Start::Started:
        return ElevationOffer::Restarted;
    case platform::Start::Declined:
        return ElevationOffer::Declined;
    case platform::Start::Failed:
        break;
    }
    std::string message = "The patch could not be started again as administrator: ";
    message += reason;
    message += '.';
    services.tell(message);
    return ElevationOffer::Declined;
}
