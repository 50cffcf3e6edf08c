// The base of setdesk's page objects: the page set owns them through this class and deletes
// them through its virtual destructor.
#pragma once

namespace setdesk {

class CPolyBase {
public:
    CPolyBase() = default;
    virtual ~CPolyBase() = default;
    CPolyBase(const CPolyBase&) = delete;
    CPolyBase& operator=(const CPolyBase&) = delete;
};

}  // namespace setdesk
