// The DSP network: units and their connections, channel groups and their chains, and the units the
// kit builds in.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "Platform/AudioKit/KitObjects.h"

using namespace audiokit;

namespace
{
using Guard = std::lock_guard<std::recursive_mutex>;

// Walks the outputs depth first and is true as soon as `target` turns up downstream. A unit counts
// as feeding into itself, which is how addInput refuses to connect a unit to itself. There is no
// visited list, so the recursion ends only because the network has no loops.
bool FeedsInto(const UnitImpl* unit, const UnitImpl* target)
{
    if (unit == target)
        return true;
    for (const UnitImpl* output : unit->outputs)
        if (FeedsInto(output, target))
            return true;
    return false;
}

// Each connection is stored twice, in the output's `inputs` and in the input's `outputs`, and both
// lists must change together. No loop check is made here: callers have to rule a loop out first.
// New entries go to the back, and the code that walks a group's chain relies on this, as it takes
// the first input as the unit below.
void Connect(UnitImpl* input, UnitImpl* output)
{
    // Two units share at most one connection, so connecting them again changes nothing.
    if (std::find(output->inputs.begin(), output->inputs.end(), input) != output->inputs.end())
        return;
    output->inputs.push_back(input);
    input->outputs.push_back(output);
}

// Erases both records of the connection. When the two are not connected nothing is found and
// nothing changes, so callers may try a direction that does not exist.
void Disconnect(UnitImpl* input, UnitImpl* output)
{
    output->inputs.erase(std::remove(output->inputs.begin(), output->inputs.end(), input), output->inputs.end());
    input->outputs.erase(std::remove(input->outputs.begin(), input->outputs.end(), output), input->outputs.end());
}

// The group whose chain has `unit` at its head, if any.
GroupImpl* GroupHeadedBy(SystemImpl& system, const UnitImpl* unit)
{
    for (GroupImpl* group : system.groups)
        if (group->head == unit)
            return group;
    return nullptr;
}

// Undoes Attach. The link to cut is found through the group's current head and current parent, so
// this has to run before either is replaced. Afterwards the group has no parent and its output
// goes nowhere until Attach is called.
void Detach(GroupImpl* group)
{
    if (group->parent == nullptr)
        return;
    Disconnect(group->head, group->parent->mixer);
    KitVector<GroupImpl*>& siblings = group->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
    group->parent = nullptr;
}

// The group must have no parent when this is called. An earlier parent is not cleared here, so a
// group that was still attached would stay in the old parent's children and go on feeding its
// mixer.
void Attach(GroupImpl* group, GroupImpl* parent)
{
    Connect(group->head, parent->mixer);
    parent->children.push_back(group);
    group->parent = parent;
}

// Describes a unit that createDSPByType can make. Such a unit has at most one parameter, and this
// is its range and starting value.
struct BuiltinInfo
{
    FMOD_DSP_TYPE type;
    const char* name;
    // A range with equal ends means that the unit has no parameter at all.
    float minimum;
    float maximum;
    float defaultValue;
};

// The types createDSPByType accepts; one that is not listed gives FMOD_ERR_UNSUPPORTED.
// setParameter looks up its clamping range here as well, so a change to a row affects both.
constexpr BuiltinInfo kBuiltins[] = {
    {FMOD_DSP_TYPE_MIXER, "Mixer", 0.0f, 0.0f, 0.0f},
    {FMOD_DSP_TYPE_OSCILLATOR, "Oscillator", 1.0f, 22000.0f, 220.0f},
    {FMOD_DSP_TYPE_LOWPASS, "Lowpass", 10.0f, 22000.0f, 5000.0f},
    {FMOD_DSP_TYPE_HIGHPASS, "Highpass", 10.0f, 22000.0f, 5000.0f},
    {FMOD_DSP_TYPE_SFXREVERB, "SFX Reverb", 0.0f, 1.0f, 0.3f},
};
} // namespace

namespace FMOD
{
FMOD_RESULT System::createDSP(const FMOD_DSP_DESCRIPTION* description, DSP** dsp)
{
    SystemImpl& self = *static_cast<SystemImpl*>(this);
    Guard guard(self.mutex);
    // A description without parameters may leave `paramdesc` null; a positive count needs the
    // array.
    if (description == nullptr || dsp == nullptr || description->numparameters < 0 ||
        (description->numparameters > 0 && description->paramdesc == nullptr))
        return FMOD_ERR_INVALID_PARAM;
    *dsp = nullptr;
    UnitImpl* unit = self.NewUnit(UnitImpl::Kind::Effect);
    if (unit == nullptr)
        return FMOD_ERR_MEMORY;
    // This copy is shallow: `paramdesc` still points at the caller's array. setParameter reads the
    // ranges from it later, so the array has to outlive the unit.
    unit->description = *description;
    // The name is a fixed array that the caller may have filled to the last byte, so it is
    // terminated before it is used as a string.
    unit->description.name[sizeof(unit->description.name) - 1] = '\0';
    unit->userData = description->userdata;
    for (int index = 0; index < description->numparameters; ++index)
        unit->parameters.push_back(description->paramdesc[index].defaultval);
    // The create callback runs last, when the parameters hold their defaults and the buffers have
    // been allocated.
    self.AllocateUnitBuffers(unit);
    if (description->create != nullptr)
    {
        const FMOD_RESULT result = description->create(&unit->state);
        if (result != FMOD_OK)
        {
            // A unit whose create callback failed is freed without its release callback being
            // called. The caller gets the callback's own error and a null `*dsp`.
            self.FreeUnit(unit);
            return result;
        }
    }
    *dsp = unit;
    return FMOD_OK;
}

FMOD_RESULT System::createDSPByType(FMOD_DSP_TYPE type, DSP** dsp)
{
    SystemImpl& self = *static_cast<SystemImpl*>(this);
    Guard guard(self.mutex);
    if (dsp == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *dsp = nullptr;
    const BuiltinInfo* info = nullptr;
    for (const BuiltinInfo& builtin : kBuiltins)
        if (builtin.type == type)
            info = &builtin;
    if (info == nullptr)
        return FMOD_ERR_UNSUPPORTED;
    UnitImpl* unit = self.NewUnit(UnitImpl::Kind::Builtin);
    if (unit == nullptr)
        return FMOD_ERR_MEMORY;
    unit->builtinType = type;
    std::snprintf(unit->description.name, sizeof(unit->description.name), "%s", info->name);
    // Lowpass, with 10 to 22000, gets one parameter that starts at 5000. Mixer, with 0 to 0, gets
    // none, so setParameter and getParameter refuse even index 0 for it.
    if (info->maximum > info->minimum)
        unit->parameters.push_back(info->defaultValue);
    self.AllocateUnitBuffers(unit);
    *dsp = unit;
    return FMOD_OK;
}

FMOD_RESULT System::createChannelGroup(const char* name, ChannelGroup** group)
{
    SystemImpl& self = *static_cast<SystemImpl*>(this);
    Guard guard(self.mutex);
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *group = nullptr;
    // Attach below goes through the master group's mixer, so the call has to stop here when the
    // system is not initialized.
    if (!self.initialized)
        return FMOD_ERR_NOTINITIALIZED;
    GroupImpl* created = self.NewGroup(name, false);
    if (created == nullptr)
        return FMOD_ERR_MEMORY;
    // A new group plays into the master group until it is moved.
    Attach(created, self.masterGroup);
    *group = created;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::release()
{
    GroupImpl& self = *static_cast<GroupImpl*>(this);
    SystemImpl& system = *self.system;
    // The mutex is recursive, so the unit->remove() calls below can lock it again on this thread.
    Guard guard(system.mutex);
    if (self.master)
        return FMOD_ERR_INVALID_HANDLE; // the kit owns the master group
    // Channels and child groups move to the master group. Without one they are left with no group
    // and no parent.
    GroupImpl* fallback = system.masterGroup;
    // The loop runs over a copy because moving a channel to another group can change
    // `self.channels` on the way.
    for (ChannelImpl* channel : KitVector<ChannelImpl*>(self.channels))
    {
        if (fallback != nullptr)
            channel->setChannelGroup(fallback);
        else
            channel->group = nullptr;
    }
    // A copy again: Detach erases the child from `self.children`.
    for (GroupImpl* child : KitVector<GroupImpl*>(self.children))
    {
        Detach(child);
        if (fallback != nullptr)
            Attach(child, fallback);
    }
    // The head is cut from the parent before the chain is taken apart. With that output gone,
    // remove() does not join the units below to the parent's mixer.
    Detach(&self);
    // Units the caller added to the chain stay theirs: they are only cut out of it.
    UnitImpl* unit = self.head;
    while (unit != self.mixer && unit != nullptr)
    {
        // The unit below has to be read first, since remove() empties the inputs. For a chain
        // where the head B is fed by A and A by the mixer, B is cut out, then A, and the loop
        // stops at the mixer, which goes with the group.
        UnitImpl* below = unit->inputs.empty() ? nullptr : unit->inputs.front();
        unit->remove();
        unit = below;
    }
    system.FreeGroup(&self);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::addGroup(ChannelGroup* group)
{
    GroupImpl& self = *static_cast<GroupImpl*>(this);
    Guard guard(self.system->mutex);
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    GroupImpl* child = static_cast<GroupImpl*>(group);
    // The master group stays at the top of the tree and cannot become a child.
    if (child->master)
        return FMOD_ERR_INVALID_PARAM;
    // A group cannot go under itself or under one of its own descendants.
    for (const GroupImpl* ancestor = &self; ancestor != nullptr; ancestor = ancestor->parent)
        if (ancestor == child)
            return FMOD_ERR_INVALID_PARAM;
    // Adding a group to the parent it already has is allowed: it moves to the end of the children.
    Detach(child);
    Attach(child, &self);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getParentGroup(ChannelGroup** group)
{
    GroupImpl& self = *static_cast<GroupImpl*>(this);
    Guard guard(self.system->mutex);
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *group = self.parent;
    return FMOD_OK;
}

// Counts the direct children, not the groups further down.
FMOD_RESULT ChannelGroup::getNumGroups(int* count)
{
    GroupImpl& self = *static_cast<GroupImpl*>(this);
    Guard guard(self.system->mutex);
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = int(self.children.size());
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getNumChannels(int* count)
{
    GroupImpl& self = *static_cast<GroupImpl*>(this);
    Guard guard(self.system->mutex);
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = int(self.channels.size());
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getDSPHead(DSP** dsp)
{
    GroupImpl& self = *static_cast<GroupImpl*>(this);
    Guard guard(self.system->mutex);
    if (dsp == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *dsp = self.head;
    return FMOD_OK;
}

// Puts the unit at the head of the chain, between the old head and whatever the old head fed.
// `head` must follow, because Detach looks for the link to the parent's mixer there.
FMOD_RESULT ChannelGroup::addDSP(DSP* dsp, void*)
{
    GroupImpl& self = *static_cast<GroupImpl*>(this);
    Guard guard(self.system->mutex);
    if (dsp == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    UnitImpl* unit = static_cast<UnitImpl*>(dsp);
    // Group mixers and the soundcard cannot be moved into a chain, and a unit that is already the
    // head would end up connected to itself.
    if (unit->kind == UnitImpl::Kind::GroupMixer || unit->kind == UnitImpl::Kind::Soundcard || unit == self.head)
        return FMOD_ERR_INVALID_PARAM;
    // A unit in use elsewhere is cut out first and its old neighbours are joined. It then has no
    // connections, so splicing it in cannot close a loop, and the old head becomes its first
    // input.
    if (!unit->inputs.empty() || !unit->outputs.empty())
        unit->remove();
    UnitImpl* oldHead = self.head;
    // Disconnect edits `oldHead->outputs`, hence the copy.
    for (UnitImpl* output : KitVector<UnitImpl*>(oldHead->outputs))
    {
        Disconnect(oldHead, output);
        Connect(unit, output);
    }
    // This has to come after the loop. Made earlier, the connection would put `unit` among the
    // outputs being moved and connect it to itself.
    Connect(oldHead, unit);
    self.head = unit;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setVolume(float volume)
{
    GroupImpl& self = *static_cast<GroupImpl*>(this);
    Guard guard(self.system->mutex);
    // Negative volumes become 0, and there is no upper limit. With 0 as the first argument a NaN
    // also ends up as 0, because std::max returns its first argument when the comparison fails.
    self.volume = std::max(0.0f, volume);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getVolume(float* volume)
{
    GroupImpl& self = *static_cast<GroupImpl*>(this);
    Guard guard(self.system->mutex);
    if (volume == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *volume = self.volume;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setMute(bool mute)
{
    GroupImpl& self = *static_cast<GroupImpl*>(this);
    Guard guard(self.system->mutex);
    self.mute = mute;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setPaused(bool paused)
{
    GroupImpl& self = *static_cast<GroupImpl*>(this);
    Guard guard(self.system->mutex);
    self.paused = paused;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getName(char* name, int length)
{
    GroupImpl& self = *static_cast<GroupImpl*>(this);
    Guard guard(self.system->mutex);
    if (name == nullptr || length <= 0)
        return FMOD_ERR_INVALID_PARAM;
    // A name that does not fit is cut and still terminated: "music" with a length of 4 gives
    // "mus".
    std::snprintf(name, size_t(length), "%s", self.name.c_str());
    return FMOD_OK;
}

FMOD_RESULT DSP::release()
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    SystemImpl& system = *self.system;
    Guard guard(system.mutex);
    if (self.kind == UnitImpl::Kind::GroupMixer || self.kind == UnitImpl::Kind::Soundcard)
        return FMOD_ERR_INVALID_PARAM;
    // The channel is stopped while the unit still exists, so that it is not left playing a freed
    // one.
    if (self.playingChannel != nullptr)
        system.StopChannel(self.playingChannel, true);
    remove();
    // The callback gets the unit's state, so it has to run before FreeUnit. Its result is ignored:
    // the unit is freed either way.
    if (self.kind == UnitImpl::Kind::Effect && self.description.release != nullptr)
        self.description.release(&self.state);
    system.FreeUnit(&self);
    return FMOD_OK;
}

FMOD_RESULT DSP::remove()
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    SystemImpl& system = *self.system;
    Guard guard(system.mutex);
    if (self.kind == UnitImpl::Kind::GroupMixer || self.kind == UnitImpl::Kind::Soundcard)
        return FMOD_ERR_INVALID_PARAM;
    // What fed the unit now feeds what it fed; a group headed by it is headed by the unit below.
    if (GroupImpl* group = GroupHeadedBy(system, &self))
        group->head = self.inputs.empty() ? group->mixer : self.inputs.front();
    // Disconnect changes the unit's own lists, so both are copied before any link is cut. The
    // copies also tell the last loop what to join.
    const KitVector<UnitImpl*> inputs = self.inputs;
    const KitVector<UnitImpl*> outputs = self.outputs;
    for (UnitImpl* input : inputs)
        Disconnect(input, &self);
    for (UnitImpl* output : outputs)
        Disconnect(&self, output);
    // Every input is joined to every output: two inputs and one output give two connections. If
    // either side is empty nothing is joined, and the former neighbours simply lose this unit.
    for (UnitImpl* input : inputs)
        for (UnitImpl* output : outputs)
            Connect(input, output);
    return FMOD_OK;
}

FMOD_RESULT DSP::addInput(DSP* input, void*)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (input == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    UnitImpl* source = static_cast<UnitImpl*>(input);
    // The mix runs from the soundcard down: a connection that closes a loop would never end.
    if (FeedsInto(&self, source))
        return FMOD_ERR_DSP_CONNECTION;
    // Adding an input that is already connected succeeds and leaves the single connection as it
    // was.
    Connect(source, &self);
    return FMOD_OK;
}

// Cuts the link to `target` whichever way it runs. Unlike remove(), it does not join the
// neighbours and leaves the head of a group as it is.
FMOD_RESULT DSP::disconnectFrom(DSP* target)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (target == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    UnitImpl* other = static_cast<UnitImpl*>(target);
    const bool connected = std::find(self.inputs.begin(), self.inputs.end(), other) != self.inputs.end() ||
                           std::find(self.outputs.begin(), self.outputs.end(), other) != self.outputs.end();
    if (!connected)
        return FMOD_ERR_DSP_CONNECTION;
    // Only one direction can exist in a network without loops; the other call does nothing.
    Disconnect(other, &self);
    Disconnect(&self, other);
    return FMOD_OK;
}

// Cuts the chosen sides without joining the neighbours. Each loop uses a copy, since Disconnect
// shortens the list it would be walking.
FMOD_RESULT DSP::disconnectAll(bool inputs, bool outputs)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (inputs)
        for (UnitImpl* input : KitVector<UnitImpl*>(self.inputs))
            Disconnect(input, &self);
    if (outputs)
        for (UnitImpl* output : KitVector<UnitImpl*>(self.outputs))
            Disconnect(&self, output);
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumInputs(int* count)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = int(self.inputs.size());
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumOutputs(int* count)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = int(self.outputs.size());
    return FMOD_OK;
}

FMOD_RESULT DSP::getInput(int index, DSP** input, void*)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (input == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *input = nullptr;
    // Inputs are numbered in the order they were connected, and the numbers shift down when an
    // earlier one is cut. An index out of range leaves `*input` null.
    if (index < 0 || index >= int(self.inputs.size()))
        return FMOD_ERR_INVALID_PARAM;
    *input = self.inputs[size_t(index)];
    return FMOD_OK;
}

FMOD_RESULT DSP::getOutput(int index, DSP** output, void*)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (output == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *output = nullptr;
    if (index < 0 || index >= int(self.outputs.size()))
        return FMOD_ERR_INVALID_PARAM;
    *output = self.outputs[size_t(index)];
    return FMOD_OK;
}

FMOD_RESULT DSP::getInfo(char* name, unsigned int* version, int* channels, int* configWidth, int* configHeight)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (name != nullptr)
    {
        // The whole array is copied whatever the length of the name, so the caller's buffer must
        // be at least as large as `description.name`. The other pointers may each be null to skip
        // that value.
        std::memcpy(name, self.description.name, sizeof(self.description.name));
        name[sizeof(self.description.name) - 1] = '\0';
    }
    if (version != nullptr)
        *version = self.description.version;
    if (channels != nullptr)
        *channels = self.description.channels;
    if (configWidth != nullptr)
        *configWidth = self.description.configwidth;
    if (configHeight != nullptr)
        *configHeight = self.description.configheight;
    return FMOD_OK;
}

FMOD_RESULT DSP::setBypass(bool bypass)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    self.bypass = bypass;
    return FMOD_OK;
}

FMOD_RESULT DSP::getBypass(bool* bypass)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (bypass == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *bypass = self.bypass;
    return FMOD_OK;
}

FMOD_RESULT DSP::setActive(bool active)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    self.active = active;
    return FMOD_OK;
}

// Values out of range are clamped rather than refused; only a bad index or the effect's own
// callback makes this fail.
FMOD_RESULT DSP::setParameter(int index, float value)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (index < 0 || index >= int(self.parameters.size()))
        return FMOD_ERR_INVALID_PARAM;
    if (self.kind == UnitImpl::Kind::Effect)
    {
        const FMOD_DSP_PARAMETERDESC& description = self.description.paramdesc[index];
        // std::clamp needs its lower bound first, so the two ends are sorted in case a description
        // gives them the other way round.
        value = std::clamp(value, std::min(description.min, description.max), std::max(description.min, description.max));
        if (self.description.setparameter != nullptr)
        {
            // The callback sees the clamped value. If it refuses, the stored parameter keeps its
            // old value.
            const FMOD_RESULT result = self.description.setparameter(&self.state, index, value);
            if (result != FMOD_OK)
                return result;
        }
    }
    else
    {
        // An oscillator set to 30000 is stored as 22000, and a lowpass set to 5 as 10.
        for (const BuiltinInfo& builtin : kBuiltins)
            if (builtin.type == self.builtinType)
                value = std::clamp(value, builtin.minimum, builtin.maximum);
    }
    self.parameters[size_t(index)] = value;
    return FMOD_OK;
}

FMOD_RESULT DSP::getParameter(int index, float* value, char* valueString, int valueStringLength)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (index < 0 || index >= int(self.parameters.size()))
        return FMOD_ERR_INVALID_PARAM;
    // The callback receives the stored value in `current` and may overwrite it; if it leaves it
    // alone, the stored value is returned.
    float current = self.parameters[size_t(index)];
    // Zeroed, so a callback that writes no text yields an empty string. Without a callback the
    // text is the value with two decimals, such as "0.30" for 0.3.
    char text[32] = {};
    if (self.kind == UnitImpl::Kind::Effect && self.description.getparameter != nullptr)
    {
        const FMOD_RESULT result = self.description.getparameter(&self.state, index, &current, text);
        if (result != FMOD_OK)
            return result;
    }
    else
        std::snprintf(text, sizeof(text), "%.2f", double(current));
    if (value != nullptr)
        *value = current;
    // Text too long for the caller's buffer is cut and terminated.
    if (valueString != nullptr && valueStringLength > 0)
        std::snprintf(valueString, size_t(valueStringLength), "%s", text);
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumParameters(int* count)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = int(self.parameters.size());
    return FMOD_OK;
}

// Clears what the unit remembers of past sound. Parameters, connections and the bypass flag stay,
// and the delay line keeps its length. The effect's own callback runs last and its result is
// returned, so the kit's part is already cleared if it fails.
FMOD_RESULT DSP::reset()
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    std::fill(std::begin(self.history), std::end(self.history), 0.0f);
    std::fill(self.delayLine.begin(), self.delayLine.end(), 0.0f);
    self.phase = 0.0;
    if (self.kind == UnitImpl::Kind::Effect && self.description.reset != nullptr)
        return self.description.reset(&self.state);
    return FMOD_OK;
}

FMOD_RESULT DSP::setUserData(void* userData)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    // Replaces the pointer that createDSP took from the description; `description.userdata` keeps
    // the original value.
    self.userData = userData;
    return FMOD_OK;
}

FMOD_RESULT DSP::getUserData(void** userData)
{
    UnitImpl& self = *static_cast<UnitImpl*>(this);
    Guard guard(self.system->mutex);
    if (userData == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userData = self.userData;
    return FMOD_OK;
}
} // namespace FMOD
