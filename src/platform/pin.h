// Holds a variable at a value for the lifetime of the pin, then gives it back:
// the runs that borrow the session's settings (the bench, data generation) set
// what they need this way and leave the session as they found it.
#pragma once

template <typename T>
class Pin {
 public:
  Pin(T& variable, T value) : variable_(variable), saved_(variable) { variable_ = value; }
  ~Pin() { variable_ = saved_; }
  Pin(const Pin&) = delete;
  Pin& operator=(const Pin&) = delete;

 private:
  T& variable_;
  T saved_;
};
