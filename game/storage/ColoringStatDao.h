#pragma once
// The stored page and book visits; the DAO numbers the rows itself with currId.

#include <cstdint>
#include <vector>

#include "game/storage/AbstractDAO.h"
#include "protocol/PageAttendanceModel.h"

namespace game {

class ColoringStatDao : public AbstractDAO {
public:
    ColoringStatDao();

    void PutPageAttendance(const protocol::PageAttendanceModel& info);
    // Visits with from <= id < to, latest first; their ids go to readIds, for DeleteRows.
    std::vector<protocol::PageAttendanceModel> GetStatFromDB(
        int32_t from, int32_t to, std::vector<int64_t>* readIds = nullptr) const;
    // Every visit, latest first.
    std::vector<protocol::PageAttendanceModel> GetDataFromDB(
        std::vector<int64_t>* readIds = nullptr) const;

private:
    std::vector<protocol::PageAttendanceModel> Read(const std::string& query,
                                                    std::vector<int64_t>* readIds) const;
};

}  // namespace game
