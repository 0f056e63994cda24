// replaced by the recording code
