// Template members of Component; included at the end of Component.h.
#pragma once

#include <array>
#include <cstring>
#include <functional>

namespace eng {

template <class T>
Component::InvokeKey Component::KeyOf(void (T::*fn)()) {
  static_assert(sizeof(fn) <= sizeof(InvokeKey));
  InvokeKey key{};
  std::memcpy(key.data(), &fn, sizeof(fn));
  return key;
}

template <class T>
void Component::Invoke(void (T::*fn)(), float delay) {
  T* self = static_cast<T*>(this);
  ScheduleInvoke(
      KeyOf(fn), [self, fn] { (self->*fn)(); }, delay, 0);
}

template <class T>
void Component::InvokeRepeating(void (T::*fn)(), float delay, float rate) {
  T* self = static_cast<T*>(this);
  ScheduleInvoke(
      KeyOf(fn), [self, fn] { (self->*fn)(); }, delay, rate);
}

template <class T>
void Component::CancelInvoke(void (T::*fn)()) {
  CancelInvokeKey(KeyOf(fn));
}

template <class T>
bool Component::IsInvoking(void (T::*fn)()) const {
  return IsInvokingKey(KeyOf(fn));
}

}  // namespace eng
