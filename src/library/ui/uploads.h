#pragma once
// Cover uploads through Varevu (the transfer owner, library/transfer.h):
// Tools > Upload a Cover (one file) and the Multi-Upload job of the multi
// window's list (library/job.h).

// Tools > Upload a Cover.
void upload_cover();
// Upload All confirmed: the Multi-Upload of the list, row by row, each
// row's file sent once the row before has been answered.
void start_upload_job();
