/*
 * Keeps registrations in one list, in the order they were added, under a recursive mutex. A post
 * copies the matching handlers while it holds the lock and calls them after releasing it. Observer
 * addresses are compared but never dereferenced.
 */
#include "Platform/Shell/NotificationCenter.h"
#include <algorithm>
#include <memory>

namespace plat
{
NotificationCenter& NotificationCenter::Default()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::AddObserver(const void* observer, const std::string& name, Handler handler)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Duplicates are not merged: the same observer and name added twice is called twice per post.
    // The handler is shared so that a post under way can keep it alive after its removal.
    m_Registrations.push_back({observer, name, std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::RemoveObserver(const void* observer, const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Takes out duplicates of the pair too; without a match the list stays as it is.
    std::erase_if(m_Registrations, [&](const Registration& r) { return r.observer == observer && r.name == name; });
}

void NotificationCenter::RemoveObserver(const void* observer)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    std::erase_if(m_Registrations, [&](const Registration& r) { return r.observer == observer; });
}

bool NotificationCenter::IsObserving(const void* observer, const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return std::any_of(m_Registrations.begin(), m_Registrations.end(),
                       [&](const Registration& r) { return r.observer == observer && r.name == name; });
}

void NotificationCenter::Post(const std::string& name, const void* object, PropertyValue userInfo)
{
    // Handlers may add or remove observers: deliver to the ones registered when the post began.
    std::vector<std::shared_ptr<Handler>> handlers;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        for (const Registration& registration : m_Registrations)
        {
            if (registration.name == name)
                handlers.push_back(registration.handler);
        }
    }
    const Notification notification{name, object, std::move(userInfo)};
    // A handler gathered above is still called if its observer is removed during the post, so
    // whatever it uses must last until the post ends.
    for (const std::shared_ptr<Handler>& handler : handlers)
        (*handler)(notification);
}
}
