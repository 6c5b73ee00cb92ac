#pragma once
// Whether the device has a network connection.
namespace mu {

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  virtual bool IsReachable() const = 0;
};

}  // namespace mu
