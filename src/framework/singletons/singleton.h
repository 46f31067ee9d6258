#pragma once

#include <memory>

namespace zentrox {

/// A plain object that is made on first use and lives for the whole run.
template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T& Instance() { return instance ? *instance : Make(); }

protected:
    /// Once, before the instance is first handed out.
    virtual void Initialize() {}

private:
    static T& Make() {
        instance = std::make_unique<T>();
        static_cast<Singleton&>(*instance).Initialize();
        return *instance;
    }

    static inline std::unique_ptr<T> instance;
};

}  // namespace zentrox
