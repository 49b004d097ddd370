#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/Shell/PropertyValue.h"

namespace plat
{
struct Notification
{
    std::string name;
    const void* object = nullptr; // the sender, compared by address only
    PropertyValue userInfo;
};

// Named notifications delivered synchronously on the posting thread, to observers in the order they
// were added. An observer is any address; one observer may watch many names.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& Default();

    void AddObserver(const void* observer, const std::string& name, Handler handler);
    void RemoveObserver(const void* observer, const std::string& name);
    void RemoveObserver(const void* observer);
    bool IsObserving(const void* observer, const std::string& name) const;

    void Post(const std::string& name, const void* object, PropertyValue userInfo = PropertyValue());

private:
    struct Registration
    {
        const void* observer;
        std::string name;
        std::shared_ptr<Handler> handler;
    };
    mutable std::recursive_mutex m_Lock;
    std::vector<Registration> m_Registrations;
};
}
