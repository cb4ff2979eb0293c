#pragma once

namespace kv::update {

// What a request tells its owner: that it has ended (its answer is then in
// the request's Answer). Called on the user-interface thread.
class CPHttpRequestCB {
  public:
    virtual void OnRequestComplete() = 0;

  protected:
    ~CPHttpRequestCB() = default;
};

}  // namespace kv::update
