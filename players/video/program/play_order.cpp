#include "play_order.h"

namespace cinora {

Step NextStep(int current, int count, bool userRequest, RepeatMode mode) {
    if (!userRequest && mode == RepeatMode::RepeatFile)
        return {StepAction::RestartFile};
    // The device wrapped an empty list by posting the next-file message to itself again,
    // which found nothing to play and posted it again for ever.
    if (count <= 0)
        return {StepAction::EndPlayback};
    const int index = current + 1;
    if (index < count)
        return {StepAction::PlayIndex, index};
    if (!userRequest && (mode == RepeatMode::Folder || mode == RepeatMode::Once))
        return {StepAction::EndPlayback};
    return {StepAction::Wrap};
}

Step PreviousStep(int current, int count) {
    if (count <= 0)
        return {StepAction::EndPlayback};
    int index = current - 1;
    if (index < 0 || index >= count)
        index = count - 1;
    return {StepAction::PlayIndex, index};
}

}  // namespace cinora
