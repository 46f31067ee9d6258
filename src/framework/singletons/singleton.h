#pragma once

#include <concepts>
#include <memory>

namespace zentrox {

/// A plain object that is made on first use and lives for the whole run.
template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T& Instance() { return instance ? *instance : Make<T>(); }

    /// The instance as a `U`; one of another class is replaced by a new `U`.
    template <std::derived_from<T> U>
    static U& CastInstance() {
        U* held = dynamic_cast<U*>(instance.get());
        return held ? *held : Make<U>();
    }

protected:
    /// Once, before the instance is first handed out.
    virtual void Initialize() {}

private:
    template <class U>
    static U& Make() {
        instance = std::make_unique<U>();
        static_cast<Singleton&>(*instance).Initialize();
        return static_cast<U&>(*instance);
    }

    static inline std::unique_ptr<T> instance;
};

}  // namespace zentrox
